#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// A kitchen appliance raised to its last level.
class CApparatusRewardsTools : public CRewardsTools {
public:
  using CRewardsTools::CRewardsTools;
  void AddLayoutObject(Ulmara::Layout::IObject* object) override;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;
  void Resolve(SReward& reward) override;
  void PickFallback(SReward& reward) override;
  // Only a reward that reaches the last level uses the appliance up.
  void MarkGiven(const SReward& reward) override;

protected:
  void ApplyItem(const SReward& reward) override;
};

} // namespace Ovenfly
