#pragma once

namespace Ovenfly {

// One upgrade level of an appliance or an ingredient, as an `Upgrade` element
// of the restaurant files gives it. Ingredients leave the appliance fields at
// -1.
struct SApparatusUpgrade {
  bool percentDiscount = false; // the coin price is discounted
  bool discountedGemPrice = false;
  bool hidePlaceCount = false;
  bool hidePreparationTime = false;
  int Level = 0;
  int CostCoins = 0;
  int CostGems = 0;
  int count = -1;
  int DiscardCostCoins = 0;
  int newCoinPrice = -1;
  int discountedGems = -1;
  int discountPercent = -1;
  int IncomeCoins = 0;
  int RepairCostCoins = -1;
  int OutputCount = -1;
  int PlaceCount = -1;
  int RewardXP = 0;
  float CookingTime = -1.0f;
  float BrokenTime = -1.0f;
  float BurnTime = -1.0f;
  float ExpirationTime = 0.0f;
  float PreExpirationTime = 0.0f;
  float PreBurnTime = -1.0f;
  float RepairTime = -1.0f;
  float ActivateTime = -1.0f;
};

using SIngredientUpgrade = SApparatusUpgrade;

} // namespace Ovenfly
