#include "Src/Rewards/ovLocationRewardsTools.h"

#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Rewards/ovRewardCatalog.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Restaurants opened, and the two restaurant-count milestones.
constexpr int kLocationAchievements[] = {40, 41, 50};

} // namespace

void CLocationRewardsTools::AddLayoutObject(Ulmara::Layout::IObject* object)
{
  const int restaurant = PlaceOf(object);
  if (restaurant < 1)
    return;
  // Every picture stands for a candidate of its own.
  auto candidate = std::make_unique<SRewardCandidate>();
  candidate->objects.push_back(object);
  candidate->restaurant = restaurant;
  const SLocationSave* block = Record().Location(restaurant);
  int list = ListNotOpen;
  if (IsOpen(restaurant))
    list = ListMaxed;
  else if (block && block->access == 1)
    list = ListAvailable;
  File(std::move(candidate), list);
}

void CLocationRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "");
  card.itemName = Phrase(GetLocationName(reward.restaurant));
  cards.push_back(std::move(card));
}

void CLocationRewardsTools::ApplyItem(const SReward& reward)
{
  for (SSaveData* record : {&Record(), LevelStartSave()})
    if (SLocationSave* block = record ? record->Location(reward.restaurant) : nullptr)
      block->access = 0;
  m_pGameData->SetSaveDirty();
  if (IsMapShowing()) {
    IDialogManager* dialogs = m_pGameData->GetDialogManager();
    if (dialogs && dialogs->GetUnlockLocation() == reward.restaurant)
      dialogs->CloseDialog(EDialogID::UnlockLocation, false);
    // The map works out every restaurant's access again, refreshes its
    // slots and highlights and queues what they now request.
    if (IAppStateScreen* map = CurrentScreen())
      map->Refresh();
  }
  if (IAchievementManager* achievements = m_pGameData->GetAchievementsMan()) {
    for (int achievement : kLocationAchievements)
      achievements->AddProgress(achievement, 1);
    achievements->SaveCounters();
  }
}

} // namespace Ovenfly
