#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The wallet server's loot-box reward list as JSON: an array of reward
// objects, each beginning with its "type".
namespace Tools {

struct RewardAnswer {
  std::string type;                  // "Gems", "Apparatus", ... or any other name
  std::optional<std::string> id = {}; // "D:12:I:4"
  std::optional<int> level = {};
  std::optional<int> change = {};
  std::optional<int> gemsEquivalent = {};
  std::vector<std::string> subset = {}; // written when not empty
  std::vector<std::pair<std::string, int>> additionalItems = {}; // written when not empty
  // Members written as given (key, raw JSON value): before "type" and after
  // everything else.
  std::vector<std::pair<std::string, std::string>> leading = {};
  std::vector<std::pair<std::string, std::string>> trailing = {};
};

std::string WriteRewardAnswer(const std::vector<RewardAnswer>& rewards);
// A JSON string of the text, quoted and escaped.
std::string JsonString(const std::string& text);

} // namespace Tools
