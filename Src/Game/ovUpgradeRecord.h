#pragma once

namespace Ovenfly {

// One upgrade level of an appliance or an ingredient, as an `Upgrade` element
// of the restaurant files gives it. Ingredients leave the appliance fields at
// -1.
struct SApparatusUpgrade {
  bool percentDiscount = false;
  bool discountedGemPrice = false;
  bool applianceFlags[2] = {false, false};
  int Level = 0;
  int CostCoins = 0;
  int CostGems = 0;
  int count = -1;
  int DiscardCostCoins = 0;
  int newCoinPrice = -1;
  int discountedGems = -1;
  int discountPercent = -1;
  int IncomeCoins = 0;
  int applianceValues[3] = {-1, -1, -1};
  int RewardXP = 0;
  float applianceTimes[3] = {-1.0f, -1.0f, -1.0f};
  float ExpirationTime = 0.0f;
  float PreExpirationTime = 0.0f;
  float laterApplianceTimes[3] = {-1.0f, -1.0f, -1.0f};
};

using SIngredientUpgrade = SApparatusUpgrade;

} // namespace Ovenfly
