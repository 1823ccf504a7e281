#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// The cupcake ingredient raised to its last level, with the cupcake
// appliance and a first refill.
class CCupcakesUpgradeRewardsTools : public CRewardsTools {
public:
  using CRewardsTools::CRewardsTools;
  void AddLayoutObject(Ulmara::Layout::IObject* object) override;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;
  // The subset is not looked at.
  void Resolve(SReward& reward) override;
  void PickFallback(SReward& reward) override;
  void MarkGiven(const SReward& reward) override;
  // Only the picture of the reward's level.
  void LoadCardResources(const SReward& reward) override;

  // The ingredient table entry of the index gets the level; a new entry is
  // (index, level, no flags, second value, -1, -1) in the first free one.
  static void SetSavedIngredientLevel(int restaurant, int index, int level, int secondValue, SSaveData& record);

protected:
  void ApplyItem(const SReward& reward) override;

private:
  // The cupcakes that come with the upgrade.
  int FirstRefill(const SReward& reward);
};

} // namespace Ovenfly
