#pragma once
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

// Cupcakes for a restaurant whose cupcake appliance is owned.
class CCupcakesRefillRewardsTools : public CRewardsTools {
public:
  using CRewardsTools::CRewardsTools;
  void AddLayoutObject(Ulmara::Layout::IObject* object) override;
  void BuildCard(const SReward& reward, std::vector<SRewardCard>& cards) override;
  // The subset is not looked at.
  void Resolve(SReward& reward) override;
  void PickFallback(SReward& reward) override;
  void MarkGiven(const SReward& /*reward*/) override {}
  void ClearRewardState() override;
  // The remembered level first, for the remembered restaurant.
  int GetSavedCupcakeLevel(int restaurant, int ingredient) override;
  // Only the picture of the cupcake the card shows.
  void LoadCardResources(const SReward& reward) override;

  // A cupcake upgrade of the same box: its cards show the new cupcake.
  void Remember(int restaurant, int level);

protected:
  void ApplyItem(const SReward& reward) override;

private:
  int CurrentCupcakeLevel(int restaurant);
  // The current cupcake; the last one on an exchange card.
  Ulmara::Layout::IObject* CardPicture(int restaurant, bool exchange);

  int m_iRememberedRestaurant = -1;
  int m_iRememberedLevel = -1;
};

} // namespace Ovenfly
