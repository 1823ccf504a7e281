#pragma once
#include <optional>
#include <string>

// Stand-in for the companion component's points: activation takes up the
// "points" answer ("<name> <amount> <currency>"), given once.
namespace Platform::Companion::Points {

struct Award {
  std::string name;
  int amount = 0;
  int currency = 0;
};

void Activate();
std::optional<Award> TakeAward();

} // namespace Platform::Companion::Points
