/*
 * Files restaurant pictures by how far each restaurant is opened, and opens a rewarded one in the
 * save records and on a showing map.
 */
#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// A restaurant opened for the player.
class CLocationRewardsTools : public CRestaurantRewardsTools {
public:
  using CRestaurantRewardsTools::CRestaurantRewardsTools;
  void AddLayoutObject(Ulmara::Layout::IObject* object) override;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;

protected:
  void ApplyItem(const SReward& reward) override;
};

} // namespace Ovenfly
