/*
 * Answers the upgrade list's questions about one ingredient. The row keeps only a name, and
 * Ingredient() looks it up in the current location data on each call, so no pointer is held and a
 * missing game, location or ingredient turns into a default answer. Coin price, discounts and
 * experience come from the record NextUpgrade() finds, while levels, marks, the gem price and the
 * purchase itself go to the ingredient.
 */
#include "Src/Dialogs/Upgrade/ovIngredientRow.h"

#include <algorithm>

#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"

namespace Ovenfly {

CIngredientRow::CIngredientRow(const char* name, CGameData* game) : CRow(KIND_INGREDIENT, game), m_name(name) {}

CIngredient* CIngredientRow::Ingredient() const
{
  ILocationData* location = m_pGame ? m_pGame->GetLocationData() : nullptr;
  return location ? location->FindIngredient(m_name.c_str()) : nullptr;
}

// With a current record of level 2 this asks for level 3. Null covers a missing ingredient as well
// as a missing record, so callers test the result once.
SApparatusUpgrade* CIngredientRow::NextUpgrade() const
{
  CIngredient* ingredient = Ingredient();
  if (!ingredient)
    return nullptr;
  const SIngredientUpgrade* current = ingredient->GetCurrentUpgrade();
  return current ? ingredient->FindUpgrade(current->Level + 1) : ingredient->GetFirstUpgrade();
}

bool CIngredientRow::HasDiscount() const
{
  CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->HasNextLevelDiscount();
}

bool CIngredientRow::HasCoinDiscount() const
{
  const SApparatusUpgrade* next = NextUpgrade();
  return next && next->percentDiscount;
}

bool CIngredientRow::HasGemDiscount() const
{
  const SApparatusUpgrade* next = NextUpgrade();
  return next && next->discountedGemPrice;
}

bool CIngredientRow::IsUnlocked() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->m_bAvailable;
}

bool CIngredientRow::IsSeen() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->m_bAcknowledged;
}

// Only the ingredient of the restaurant's refillable cupcake heap is sold
// open.
bool CIngredientRow::CanBeBoughtOpen() const
{
  ILocationData* location = m_pGame ? m_pGame->GetLocationData() : nullptr;
  const IApparatus* heap = location ? location->FindCupcakeHeap() : nullptr;
  const CIngredient* ingredient = Ingredient();
  return ingredient && heap && heap->GetBaseIngredient() == ingredient;
}

// The test for a current record matters: an ingredient without records has a highest level of 0
// and would otherwise count as finished at level 0.
bool CIngredientRow::IsMaxLevel() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->GetCurrentUpgrade() && GetLevel() >= GetMaxLevel();
}

bool CIngredientRow::IsNew() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->m_bNewMark;
}

bool CIngredientRow::UpgradeToNextLevel()
{
  CIngredient* ingredient = Ingredient();
  return ingredient && ingredient->SetUpgradeLevel(GetLevel() + 1, false);
}

std::string CIngredientRow::GetDisplayName() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient ? PhraseOf(ingredient->m_sNameId) : std::string();
}

int CIngredientRow::GetStatisticValue(int level, int index) const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient ? ingredient->GetLevelRatio(level, index) : 0;
}

int CIngredientRow::GetDiscountPercent() const
{
  const SApparatusUpgrade* next = NextUpgrade();
  return next ? next->discountPercent : 0;
}

// Scans every record, so their order does not matter: levels 1, 3, 2 give 3, and no records give
// 0.
int CIngredientRow::GetMaxLevel() const
{
  const CIngredient* ingredient = Ingredient();
  int highest = 0;
  if (ingredient)
    for (const SIngredientUpgrade& upgrade : ingredient->m_upgrades)
      highest = std::max(highest, upgrade.Level);
  return highest;
}

int CIngredientRow::GetUnlockLevel() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient ? ingredient->GetUnlockLevel() : 0;
}

// The reduced price needs both the caller's wish and the record's flag. With CostCoins 200 and
// newCoinPrice 150, a discounted request gives 150 when the flag is set and 200 when it is not.
int CIngredientRow::GetCoinPrice(bool discounted) const
{
  const SApparatusUpgrade* next = NextUpgrade();
  if (!next)
    return -1;
  return discounted && next->percentDiscount ? next->newCoinPrice : next->CostCoins;
}

int CIngredientRow::GetGemPrice(bool discounted) const
{
  CIngredient* ingredient = Ingredient();
  return ingredient ? ingredient->GetUpgradeCostGems(GetLevel() + 1, discounted) : -1;
}

int CIngredientRow::GetLevel() const
{
  const CIngredient* ingredient = Ingredient();
  return ingredient ? ingredient->GetUpgradeLevel() : 0;
}

int CIngredientRow::GetRewardXP() const
{
  const SApparatusUpgrade* next = NextUpgrade();
  return next ? next->RewardXP : 0;
}

void CIngredientRow::MarkSeen()
{
  if (CIngredient* ingredient = Ingredient())
    ingredient->m_bAcknowledged = true;
}

// Clearing the mark leaves m_bNewStateChanged as it was; only setting it raises the flag.
void CIngredientRow::SetNew(bool isNew)
{
  if (CIngredient* ingredient = Ingredient())
    ingredient->m_bNewMark = isNew;
  if (isNew)
    m_bNewStateChanged = true;
}

} // namespace Ovenfly
