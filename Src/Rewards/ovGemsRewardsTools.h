#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// Gems: nothing to choose and never exchanged.
class CGemsRewardsTools : public CRewardsTools {
public:
  using CRewardsTools::CRewardsTools;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;
  bool IsExchanged(const SReward& /*reward*/) const override { return false; }
  void MarkGiven(const SReward& /*reward*/) override {}

protected:
  void ApplyItem(const SReward& reward) override;
};

} // namespace Ovenfly
