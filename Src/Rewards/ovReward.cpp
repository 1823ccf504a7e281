/*
 * Turns the wallet's reward texts into numbers: names into types, ids into a restaurant and a save
 * index.
 */
#include "Src/Rewards/ovReward.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Ovenfly {
namespace {

// In the order of ERewardType, because a name's position here is answered as its type.
constexpr const char* kRewardTypeNames[kRewardTypeCount] = {"Gems",      "Location",         "AutomaticMachine",
                                                            "Apparatus", "CupcakesUpgrade", "CupcakesRefill"};

int RewardDecimal(const std::string& text) { return int(std::strtol(text.c_str(), nullptr, 10)); }

} // namespace

int FindRewardType(const char* name)
{
  for (int type = 0; name && type < kRewardTypeCount; ++type)
    if (std::strcmp(name, kRewardTypeNames[type]) == 0)
      return type;
  return -1;
}

ERewardType RewardTypeFromName(const std::string& name)
{
  const int type = FindRewardType(name.c_str());
  return type < 0 ? RewardGems : ERewardType(type);
}

void ReadRewardId(const std::string& id, int& restaurant, int& index)
{
  const size_t first = id.find(':');
  if (first == std::string::npos)
    return;
  // In "D:12:I:4" the colons stand at 1, 4 and 6, giving restaurant 12 and index 4. "D:12" has no
  // second colon: the rest is the restaurant and the index stays.
  const size_t second = id.find(':', first + 1);
  restaurant = RewardDecimal(id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
  if (std::count(id.begin(), id.end(), ':') == 3)
    index = RewardDecimal(id.substr(id.rfind(':') + 1));
}

} // namespace Ovenfly
