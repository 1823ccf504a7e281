#include "Src/Rewards/ovReward.h"
#include "Src/Rewards/ovRewardsHelper.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The wallet's loot-box reward list, read into the box's slots, and every
// id it names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Ovenfly::CRewardsHelper helper(nullptr, nullptr, nullptr);
  helper.ParseRewards(std::string(reinterpret_cast<const char*>(data), size));
  for (int slot = 0; slot < helper.GetRewardCount(); ++slot)
    for (const std::string& id : helper.GetReward(slot).subset) {
      int restaurant = -1;
      int index = -1;
      Ovenfly::ReadRewardId(id, restaurant, index);
    }
  return 0;
}
