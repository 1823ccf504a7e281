/*
 * Raises a restaurant's cupcake to its last level and brings the cupcake appliance with it.
 * AddLayoutObject files each picture by the state of the save, and Resolve turns an available
 * candidate into a level and a change. ApplyItem writes the saves first, then updates the live
 * kitchen or queues the work for later, and near the end hands out the first cupcakes that
 * FirstRefill allows. FirstRefill judges ownership from the save, so it relies on that order.
 */
#include "Src/Rewards/ovCupcakesUpgradeRewardsTools.h"

#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Rewards/ovRewardsHelper.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Owning this restaurant's cupcake appliance does not use up the first
// refill of another.
constexpr int kRestaurantWithoutFirstRefillRule = 9;

} // namespace

void CCupcakesUpgradeRewardsTools::AddLayoutObject(Ulmara::Layout::IObject* object)
{
  const int restaurant = PlaceOf(object);
  if (restaurant < 1)
    return;
  const int ingredient = GetCupcakeIngredient(restaurant);
  SRewardCandidate* candidate = AddToCandidate(object, restaurant, ingredient);
  if (!candidate)
    return;
  int list = ListNotOpen;
  if (IsOpen(restaurant)) {
    const bool below = GetSavedCupcakeLevel(restaurant, ingredient) < GetIngredientMaxLevel(restaurant, ingredient);
    // The condition groups as (not owned or below) before the choice is made. A cupcake at 3 of 3
    // is still available while its appliance is not owned, because the reward brings the appliance
    // too; once owned, it is maxed.
    list = !IsCupcakeApparatusOwned(Record(), restaurant) || below ? ListAvailable : ListMaxed;
  }
  MoveTo(candidate, list);
}

void CCupcakesUpgradeRewardsTools::Resolve(SReward& reward)
{
  const SRewardCandidate* candidate = List(ListAvailable).empty() ? nullptr : PickCupcakeCandidate();
  if (!candidate) {
    PickFallback(reward);
    return;
  }
  reward.restaurant = candidate->restaurant;
  reward.index = candidate->index;
  reward.level = GetIngredientMaxLevel(reward.restaurant, reward.index);
  // A saved level of 1 with a last level of 3 gives a change of 2.
  reward.change = reward.level - GetSavedCupcakeLevel(reward.restaurant, reward.index);
}

void CCupcakesUpgradeRewardsTools::PickFallback(SReward& reward)
{
  if (FallBackToUnavailable(reward))
    reward.level = GetIngredientMaxLevel(reward.restaurant, reward.index);
}

void CCupcakesUpgradeRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "_levelup");
  // The picture is the cupcake at the level being given, not the saved one. LoadCardResources
  // makes the same lookup, so change both together or the card shows a picture that was not held.
  card.itemObject = ObjectOfLevel(FindCandidate(reward.restaurant, reward.index), reward.level);
  if (!card.exchange)
    card.status = "Upgraded";
  card.usedIn = GetLocationName(reward.restaurant);
  card.itemName = Phrase(GetIngredientNameId(reward.index, reward.restaurant));
  cards.push_back(std::move(card));
}

void CCupcakesUpgradeRewardsTools::LoadCardResources(const SReward& reward)
{
  HoldCardPicture(ObjectOfLevel(FindCandidate(reward.restaurant, reward.index), reward.level));
}

void CCupcakesUpgradeRewardsTools::MarkGiven(const SReward& reward)
{
  if (reward.level == GetIngredientMaxLevel(reward.restaurant, reward.index))
    CRewardsTools::MarkGiven(reward);
}

void CCupcakesUpgradeRewardsTools::SetSavedIngredientLevel(int restaurant, int index, int level, int secondValue,
                                                           SSaveData& record)
{
  // Without a block for the restaurant nothing is written. When SetSavedLevel returns an entry,
  // both of its unused1 values are set to -1.
  SLocationSave* block = record.Location(restaurant);
  if (SIngredientSave* fresh = block ? SetSavedLevel(block->ingredients, index, level, secondValue) : nullptr)
    fresh->unused1[0] = fresh->unused1[1] = -1;
}

int CCupcakesUpgradeRewardsTools::FirstRefill(const SReward& reward)
{
  // With the wallet on, the amount comes from the reward's own items: for restaurant 4 the key is
  // D:4:C, and the first item of that name gives the count, or 0 if there is none.
  if (m_pHelper && m_pHelper->IsWalletEnabled()) {
    std::string key;
    FormatString(key, "D:%d:C", reward.restaurant);
    for (const auto& [name, count] : reward.additionalItems)
      if (name == key)
        return count;
    return 0;
  }
  for (int other = 1; other <= kLocationCount; ++other) {
    // The reward's own restaurant is skipped because ApplyItem has already raised its appliance in
    // the save; counting it would turn the first refill down.
    if (other == reward.restaurant || other == kRestaurantWithoutFirstRefillRule || !IsOpen(other))
      continue;
    if (GetCupcakeApparatus(other) >= 0 && IsCupcakeApparatusOwned(Record(), other))
      return 0;
  }
  return m_pGameData->GetCupcakesRefill(1).refill;
}

void CCupcakesUpgradeRewardsTools::ApplyItem(const SReward& reward)
{
  const int restaurant = reward.restaurant;
  const int ingredient = reward.index;
  const int apparatus = GetCupcakeApparatus(restaurant);
  const int apparatusFirst = GetApparatusFirstLevel(restaurant, apparatus);
  // The level-start save, when there is one, gets the same levels, so the two records agree on the
  // upgrade.
  for (SSaveData* record : {&Record(), LevelStartSave()}) {
    if (!record)
      continue;
    SetSavedIngredientLevel(restaurant, ingredient, reward.level, GetIngredientFirstLevel(restaurant, ingredient),
                            *record);
    SetSavedApparatusLevel(restaurant, apparatus, GetApparatusMaxLevel(restaurant, apparatus), apparatusFirst, *record);
  }
  m_pGameData->SetSaveDirty();
  const int screen = m_pGameData->m_iCurrentAppStateKind;
  ILocationData* location = m_pGameData->GetLocationData();
  IApparatus* live = IsCurrentRestaurant(restaurant) && screen != EnvUpgrades && !IsMapShowing()
                       ? location->GetApparatusAt(apparatus)
                       : nullptr;
  if (live) {
    live->m_iStoredLevel = apparatusFirst;
    if (screen == LocationScreen || (IsLevelScreen() && m_pGameData->m_eGameStatus == 2)) {
      if (CIngredient* cupcake = location->GetIngredientAt(ingredient))
        cupcake->SetUpgradeLevel(reward.level, true);
      live->SetUpgradeLevel(apparatusFirst, true);
      live->Unlock();
      const IApparatus* heap = location->FindCupcakeHeap();
      // The refill button shows when there is no heap or the heap is empty; 5 portions left would
      // hide it.
      location->SetRefillButtonVisible(!heap || heap->GetPortionCount() <= 0);
      location->RebuildActiveApparatusList();
    } else if (IsLevelScreen()) {
      if (IAppStateScreen* level = CurrentScreen())
        level->KeepApparatusUpgrade(apparatus, apparatusFirst);
      location->AddPendingRefresh(ILocationData::REFRESH_APPARATUS | ILocationData::REFRESH_CUPCAKES);
    }
  }
  if (const int cupcakes = FirstRefill(reward); cupcakes > 0)
    RefillCupcakes(restaurant, cupcakes);
  ReportItemUpgraded(GetIngredientName(restaurant, ingredient), restaurant, reward.level);
}

} // namespace Ovenfly
