/*
 * Raises one kitchen appliance to its last level as a reward. AddLayoutObject sorts the box's
 * appliance pictures into lists by what the save says, Resolve picks from the available ones and
 * falls back when it finds none, BuildCard describes the choice, and ApplyItem writes it to the
 * saves and to the appliance on screen.
 */
#include "Src/Rewards/ovApparatusRewardsTools.h"

#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovRandom.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

void CApparatusRewardsTools::AddLayoutObject(Ulmara::Layout::IObject* object)
{
  const int restaurant = PlaceOf(object);
  if (restaurant < 1)
    return;
  const int index = FindApparatusSaveIndex(restaurant, GetPropertyApparatusLoc(object, restaurant));
  SRewardCandidate* candidate = AddToCandidate(object, restaurant, index);
  if (!candidate)
    return;
  int list = ListNotOpen;
  // An appliance at saved level 1 of 3 goes to the available list and at 3 of 3 to the maxed one;
  // in a restaurant not open the level is not looked at.
  if (IsOpen(restaurant))
    list = GetSavedApparatusLevel(Record(), restaurant, index) < GetApparatusMaxLevel(restaurant, index) ? ListAvailable
                                                                                                         : ListMaxed;
  MoveTo(candidate, list);
}

void CApparatusRewardsTools::Resolve(SReward& reward)
{
  // A copy is shuffled so that the reward's own subset keeps its order. The first id that is still
  // available wins; maxed or not open ones are passed over.
  std::vector<std::string> ids = reward.subset;
  ShuffleUniform(ids);
  for (const std::string& id : ids) {
    int restaurant = -1;
    int index = -1;
    ReadRewardId(id, restaurant, index);
    // An appliance the box has no picture of ends the choice.
    if (!FindCandidate(restaurant, index))
      break;
    if (CandidateList(restaurant, index) != ListAvailable)
      continue;
    reward.restaurant = restaurant;
    reward.index = index;
    // The reward leads straight to the last level: with a last level of 3 and 1 saved, level is 3
    // and change is 2.
    reward.level = GetApparatusMaxLevel(restaurant, index);
    reward.change = reward.level - GetSavedApparatusLevel(Record(), restaurant, index);
    return;
  }
  PickFallback(reward);
}

void CApparatusRewardsTools::PickFallback(SReward& reward)
{
  if (FallBackToUnavailable(reward))
    reward.level = GetApparatusMaxLevel(reward.restaurant, reward.index);
}

void CApparatusRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "");
  card.usedIn = GetLocationName(reward.restaurant);
  // This helper takes the index first and the restaurant second, the reverse of
  // GetApparatusMaxLevel; both are ints, so a swap would still compile.
  card.itemName = Phrase(GetApparatusNameId(reward.index, reward.restaurant));
  cards.push_back(std::move(card));
}

void CApparatusRewardsTools::MarkGiven(const SReward& reward)
{
  if (reward.level == GetApparatusMaxLevel(reward.restaurant, reward.index))
    CRewardsTools::MarkGiven(reward);
}

void CApparatusRewardsTools::ApplyItem(const SReward& reward)
{
  const int firstLevel = GetApparatusFirstLevel(reward.restaurant, reward.index);
  for (SSaveData* record : {&Record(), LevelStartSave()})
    if (record)
      SetSavedApparatusLevel(reward.restaurant, reward.index, reward.level, firstLevel, *record);
  m_pGameData->SetSaveDirty();
  const int screen = m_pGameData->m_iCurrentAppStateKind;
  IApparatus* apparatus = IsCurrentRestaurant(reward.restaurant) && screen != EnvUpgrades && !IsMapShowing()
                            ? m_pGameData->GetLocationData()->GetApparatusAt(reward.index)
                            : nullptr;
  if (apparatus) {
    apparatus->m_iStoredLevel = reward.level;
    // On the restaurant screen, or in a level with game status 2, the new level takes effect at
    // once. In a level with another status it is left with the screen and a refresh is queued
    // instead.
    if (screen == LocationScreen || (IsLevelScreen() && m_pGameData->m_eGameStatus == 2)) {
      apparatus->SetUpgradeLevel(reward.level, true);
    } else if (IsLevelScreen()) {
      if (IAppStateScreen* level = CurrentScreen())
        level->KeepApparatusUpgrade(reward.index, reward.level);
      m_pGameData->GetLocationData()->AddPendingRefresh(ILocationData::REFRESH_APPARATUS);
    }
  }
  ReportItemUpgraded(GetApparatusName(reward.restaurant, reward.index), reward.restaurant, reward.level);
}

} // namespace Ovenfly
