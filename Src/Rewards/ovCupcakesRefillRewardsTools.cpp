/*
 * Refills a restaurant's cupcakes by an amount that depends on the cupcake's current level. That
 * level comes from GetSavedCupcakeLevel, which prefers one set through Remember, so Resolve and
 * the card picture follow an upgrade from the same box. Remember therefore has to come before
 * Resolve, and ClearRewardState ends its effect.
 */
#include "Src/Rewards/ovCupcakesRefillRewardsTools.h"

#include "Src/Game/ovGameData.h"
#include "Src/Rewards/ovRewardCatalog.h"

namespace Ovenfly {

void CCupcakesRefillRewardsTools::AddLayoutObject(Ulmara::Layout::IObject* object)
{
  const int restaurant = PlaceOf(object);
  SRewardCandidate* candidate = restaurant < 1 ? nullptr : AddToCandidate(object, restaurant, -1);
  if (!candidate)
    return;
  const bool refillable = IsOpen(restaurant) && IsCupcakeApparatusOwned(Record(), restaurant);
  MoveTo(candidate, refillable ? ListAvailable : ListNotOpen);
}

void CCupcakesRefillRewardsTools::Resolve(SReward& reward)
{
  const SRewardCandidate* candidate = List(ListAvailable).empty() ? nullptr : PickCupcakeCandidate();
  if (!candidate) {
    PickFallback(reward);
    return;
  }
  reward.restaurant = candidate->restaurant;
  reward.index = -1;
  // The change is the refill listed for the current cupcake level; a level with no entry gives 0.
  const SCupcakesRefill* refill = m_pGameData->FindCupcakesRefill(CurrentCupcakeLevel(reward.restaurant));
  reward.change = refill ? refill->refill : 0;
}

void CCupcakesRefillRewardsTools::PickFallback(SReward& reward)
{
  FallBackToUnavailable(reward);
  // Candidates here are filed under index -1, and CardPicture looks them up that way, so whatever
  // index the fallback left is replaced.
  reward.index = -1;
}

void CCupcakesRefillRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "_refill");
  const int ingredient = GetCupcakeIngredient(reward.restaurant);
  card.itemObject = CardPicture(reward.restaurant, card.exchange);
  if (!card.exchange)
    card.status = "Refilled";
  card.usedIn = GetLocationName(reward.restaurant);
  card.itemName = Phrase(GetIngredientNameId(ingredient, reward.restaurant));
  cards.push_back(std::move(card));
}

void CCupcakesRefillRewardsTools::ClearRewardState()
{
  m_iRememberedRestaurant = -1;
  m_iRememberedLevel = -1;
}

int CCupcakesRefillRewardsTools::GetSavedCupcakeLevel(int restaurant, int ingredient)
{
  // The ingredient is not compared: after Remember(4, 3) a query for restaurant 4 gives 3 whatever
  // the save holds, while restaurant 5 is still read from the save. A remembered level of -1 means
  // there is none.
  if (restaurant == m_iRememberedRestaurant && m_iRememberedLevel >= 0)
    return m_iRememberedLevel;
  return CRewardsTools::GetSavedCupcakeLevel(restaurant, ingredient);
}

void CCupcakesRefillRewardsTools::Remember(int restaurant, int level)
{
  m_iRememberedRestaurant = restaurant;
  m_iRememberedLevel = level;
}

void CCupcakesRefillRewardsTools::ApplyItem(const SReward& reward) { RefillCupcakes(reward.restaurant, reward.change); }

void CCupcakesRefillRewardsTools::LoadCardResources(const SReward& reward)
{
  HoldCardPicture(CardPicture(reward.restaurant, IsExchanged(reward)));
}

int CCupcakesRefillRewardsTools::CurrentCupcakeLevel(int restaurant)
{
  return GetSavedCupcakeLevel(restaurant, GetCupcakeIngredient(restaurant));
}

Ulmara::Layout::IObject* CCupcakesRefillRewardsTools::CardPicture(int restaurant, bool exchange)
{
  // With a last level of 3 and a current one of 1, an exchange card shows cupcake 3 and a normal
  // card cupcake 1.
  const int level =
      exchange ? GetIngredientMaxLevel(restaurant, GetCupcakeIngredient(restaurant)) : CurrentCupcakeLevel(restaurant);
  return ObjectOfLevel(FindCandidate(restaurant, -1), level);
}

} // namespace Ovenfly
