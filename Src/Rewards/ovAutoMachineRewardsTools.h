#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// A restaurant's special-offer machine, given for good.
class CAutoMachineRewardsTools : public CRestaurantRewardsTools {
public:
  using CRestaurantRewardsTools::CRestaurantRewardsTools;
  void AddLayoutObject(Ulmara::Layout::IObject* object) override;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;

protected:
  void ApplyItem(const SReward& reward) override;
};

} // namespace Ovenfly
