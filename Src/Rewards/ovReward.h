#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Ovenfly {

// Reward types by their names in the wallet's answer and on layout objects.
enum ERewardType : int {
  RewardGems = 0,
  RewardLocation = 1,
  RewardAutomaticMachine = 2,
  RewardApparatus = 3,
  RewardCupcakesUpgrade = 4,
  RewardCupcakesRefill = 5,
};
constexpr int kRewardTypeCount = 6;

// Compared exactly; an unknown name is Gems.
ERewardType RewardTypeFromName(const std::string& name);
// -1 for a name no type has.
int FindRewardType(const char* name);

// One reward of a loot box.
struct SReward {
  int type = RewardGems;
  int restaurant = -1;
  int index = -1; // save index of the appliance or ingredient
  int level = -1;
  int gemsEquivalent = -1;
  int change = -1; // -1: exchanged for gemsEquivalent gems
  std::vector<std::string> subset;
  std::vector<std::pair<std::string, int>> additionalItems; // count -1 until read
};

// "D:12:I:4": the field after the first ':' is the restaurant; with exactly
// three ':' the field after the third is the index. Fields left unread stay
// as they were.
void ReadRewardId(const std::string& id, int& restaurant, int& index);

} // namespace Ovenfly
