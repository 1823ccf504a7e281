// What tutorial scripts may ask about the game. Nothing here changes it.
#include <cstring>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Src/AppStates/ovRestaurantSelection.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Tutorials/ovTutorialsManager.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {
namespace {

// The interior entry kind of the TV in restaurant 1.
constexpr int kTVKind = 11;
constexpr int kTVRestaurant = 1;
constexpr int kMapButtonWithVisibility = 7;

// Whole seconds of the game clock, in the same unit as the saved timers, so both timer queries
// below can compare against it directly.
int32_t GameTimeSeconds() { return STimeValue::Unpack(GetGameTime()).seconds; }

} // namespace

// The cast also gives null when the game holds location data of another type, so each caller tests
// the result before using it.
CLocationData* CTutorialsManager::Location() const
{
  return m_pGameData ? dynamic_cast<CLocationData*>(m_pGameData->GetLocationData()) : nullptr;
}

CRestaurantSelection* CTutorialsManager::CurrentMap() const
{
  // The entry is looked up by the current state's kind, and the cast then turns down a screen that
  // is not a restaurant map. A missing entry and an entry without a state object both end as null
  // too.
  SAppStateEntry* entry = m_pGameData ? m_pGameData->GetAppStateEntry(m_pGameData->m_iCurrentAppStateKind) : nullptr;
  return entry ? dynamic_cast<CRestaurantSelection*>(entry->state) : nullptr;
}

bool CTutorialsManager::IsApparatusAutomaticSwitchedON(const char* name) const
{
  const CLocationData* location = Location();
  return location && location->IsApparatusAutomaticOn(location->FindApparatus(name));
}

bool CTutorialsManager::IsAppstateRestaurantSelection(int stateId) const
{
  // Having an entry for the id is enough. The map need not be the current screen, which is what
  // CurrentMap() checks.
  return m_pGameData && m_pGameData->GetAppStateEntry(stateId);
}

bool CTutorialsManager::IsChallengeActive() const
{
  const IChallengeManager* challenges = m_pGameData ? m_pGameData->GetChallengeManager() : nullptr;
  return challenges && challenges->IsChallengeActive();
}

bool CTutorialsManager::IsDialogActive() const
{
  const IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  return dialogs && dialogs->HasOpenDialogs();
}

bool CTutorialsManager::IsEnvItemTVUpgraded() const
{
  // The answer holds only while that restaurant is the current one; its save block is not read
  // from elsewhere.
  if (!m_pGameData || m_pGameData->m_iCurrentLocation != kTVRestaurant)
    return false;
  const SLocationSave* block = m_pGameData->GetLocationSave(kTVRestaurant);
  if (!block)
    return false;
  const int32_t now = GameTimeSeconds();
  // A TV counts as upgraded once its level is above 0, or already when its running timer has
  // reached its end. With end 1000 and level 0, the answer is false at 999 and true at 1000, even
  // though the level has not been raised yet.
  for (const SEnvTimerSave& entry : block->envTimers)
    if (entry.saveIndex == kTVKind && ((entry.running && entry.end.seconds <= now) || entry.level > 0))
      return true;
  return false;
}

bool CTutorialsManager::IsFirstLevelCompleted() const
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save)
    return false;
  // One restaurant whose highestLevel is 2 or more settles it; a value of 1 is not enough. The
  // save's own flag decides only when no restaurant qualifies.
  for (const SLocationSave& block : save->locations)
    if (block.highestLevel > 1)
      return true;
  return save->firstLevelCompleted != 0;
}

bool CTutorialsManager::IsInfoFrameTVOpened() const
{
  IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  // The frame has to be the top dialog: one lying under another dialog answers false. The name
  // comparison further down is exact, including case.
  if (!dialogs || dialogs->GetTopDialogKind() != EDialogID::InfoFrame)
    return false;
  const auto* frame = dynamic_cast<const CInfoFrame*>(dialogs->FindDialog(EDialogID::InfoFrame));
  const CEnvironmentItem* item = frame ? frame->GetItem() : nullptr;
  return item && std::strcmp(item->GetName(), "TV") == 0;
}

bool CTutorialsManager::IsLevelUpPending() const { return m_pGameData && m_pGameData->m_bLevelUpPending; }

bool CTutorialsManager::IsLimitedDishUnlocked() const
{
  const CLocationData* location = Location();
  if (!location)
    return false;
  // Only active appliances of the heap kind are considered, and one with a limited count is
  // enough.
  for (const IApparatus* apparatus : location->GetActiveApparatus())
    if (apparatus->m_iKind == IApparatus::KIND_HEAP && apparatus->IsCountLimited())
      return true;
  return false;
}

bool CTutorialsManager::IsLocationIncomeCompleted(int location) const
{
  const SLocationSave* block = m_pGameData ? m_pGameData->GetLocationSave(location) : nullptr;
  // A start of 0 seconds means that no income period is under way, and a first best result of 0 or
  // less rules the restaurant out as well.
  if (!block || block->idleIncomeStart.seconds == 0 || block->bestResult[0] <= 0)
    return false;
  // The period is complete from its last second on: with start 100 and period 60, 159 gives 59 and
  // false, 160 gives 60 and true.
  return uint32_t(GameTimeSeconds()) - uint32_t(block->idleIncomeStart.seconds) >= uint32_t(block->idleIncomePeriod);
}

bool CTutorialsManager::IsSpecialOfferMachineActive(int location) const
{
  return m_pGameData && m_pGameData->IsSpecialOfferMachineAvailable(location);
}

bool CTutorialsManager::IsRestaurantButtonVisible(int button) const
{
  // Any other button number leaves the map null and so answers false, whatever the map shows.
  CRestaurantSelection* map = button == kMapButtonWithVisibility ? CurrentMap() : nullptr;
  const CButton* found = map ? map->GetMenuButton(button) : nullptr;
  return found && found->m_bVisible;
}

int CTutorialsManager::GetActiveDialogID() const
{
  const int top = GetTopDialogID();
  // An id of 0 or below becomes -1, so scripts have a single value for no dialog.
  return top > 0 ? top : -1;
}

int CTutorialsManager::GetAchievementsCount() const
{
  // Counts achievements still waiting to be claimed, not all of them; the claimed ones have their
  // own query.
  return m_pGameData ? m_pGameData->GetAchievementsMan()->GetUnclaimedCount() : 0;
}

int CTutorialsManager::GetApparatusUpgradeLevel(const char* name) const
{
  const CLocationData* location = Location();
  // The search covers active appliances only, so 0 can mean an appliance that is not active as
  // well as one without upgrades.
  const IApparatus* apparatus = location ? location->FindActiveApparatus(name) : nullptr;
  return apparatus ? apparatus->GetUpgradeLevel() : 0;
}

int CTutorialsManager::GetClaimedAchievementsCount() const
{
  return m_pGameData ? m_pGameData->GetAchievementsMan()->GetClaimedCount() : 0;
}

int CTutorialsManager::GetCompletedKitchenUpgradesCount() const
{
  int location = GetLocationNr();
  // Restaurant numbers start at 1 here, so 0 or less asks the dialogs instead. That answer may be
  // 0 too, and a missing save block then gives 0 upgrades.
  if (location <= 0)
    location = GetRestaurantInfoLocNr();
  const SLocationSave* block = m_pGameData ? m_pGameData->GetLocationSave(location) : nullptr;
  if (!block)
    return 0;
  int count = 0;
  // Sums the levels gained above the base: level 3 with base 1 adds 2. Entries with index -1 are
  // skipped, and so is level 0, which with a base of 1 would otherwise take 1 off the total.
  for (const SApparatusSave& entry : block->apparatus)
    if (entry.saveIndex != -1 && entry.level > 0)
      count += entry.level - entry.baseLevel;
  // Ingredients go into the same total by the same rule.
  for (const SIngredientSave& entry : block->ingredients)
    if (entry.saveIndex != -1 && entry.level > 0)
      count += entry.level - entry.baseLevel;
  return count;
}

int CTutorialsManager::GetCurrentStateID() const { return m_pGameData ? m_pGameData->m_iCurrentAppStateKind : 0; }

float CTutorialsManager::GetRestaurantScrollPosition() const
{
  CRestaurantSelection* map = CurrentMap();
  // Away from the map the answer is 0 as well, so 0 alone does not tell a script that a map is
  // showing.
  return map ? map->GetScroll().offset : 0.0f;
}

const char* CTutorialsManager::GetRestaurantSelectionName(int stateId) const
{
  const SAppStateEntry* entry = m_pGameData ? m_pGameData->GetAppStateEntry(stateId) : nullptr;
  // The text belongs to the entry's string, so the pointer is good only while that entry and its
  // name stay unchanged.
  return entry ? entry->name.c_str() : "";
}

const char* CTutorialsManager::GetLanguage() const
{
  const SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  // Without a save record, language number 0 is used, so the lookup still has a number to work
  // with.
  return Zarn::GetLanguageBaseCode(save ? save->language : 0);
}

int CTutorialsManager::GetLocationNr() const { return m_pGameData ? m_pGameData->m_iCurrentLocation : 0; }

int CTutorialsManager::GetPlayerXPLevel() const
{
  const IHUD* hud = m_pGameData ? m_pGameData->GetHUD() : nullptr;
  // The level comes from the HUD and not from the save, so it reads 0 while there is no HUD.
  return hud ? hud->GetLevel() : 0;
}

int CTutorialsManager::GetRestaurantInfoLocNr() const
{
  const IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  return dialogs ? dialogs->GetRestaurantInfoLocation() : 0;
}

float CTutorialsManager::GetScreenAspect() const { return Ulmara::EngineBridge::GetScreenAspect(); }

int CTutorialsManager::GetTasksClaimedCount() const
{
  const ITasksManager* tasks = m_pGameData ? m_pGameData->GetTasksManager() : nullptr;
  return tasks ? tasks->GetClaimedCount() : 0;
}

int CTutorialsManager::GetTasksCompletedCount() const
{
  const ITasksManager* tasks = m_pGameData ? m_pGameData->GetTasksManager() : nullptr;
  return tasks ? tasks->GetCompletedCount() : 0;
}

int CTutorialsManager::GetUnlockedLocCount() const
{
  const SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  int count = 0;
  // An access value of 0 marks an unlocked restaurant, and the comparison adds 1 or 0: values 0, 0
  // and 2 give 2.
  if (save)
    for (const SLocationSave& block : save->locations)
      count += block.access == 0;
  return count;
}

const char* CTutorialsManager::GetPhrase(const char* phrase) const
{
  const SLoadedDictionary* primary = m_pGameData ? m_pGameData->GetMainDictionary() : nullptr;
  // The main dictionary wins when both have the phrase; the list is asked only after it fails.
  if (const char* text = primary ? primary->GetText(phrase) : nullptr)
    return text;
  const CDictionaryList* list = m_pGameData ? m_pGameData->GetDictionaryList() : nullptr;
  return list ? list->GetText(phrase) : nullptr;
}

} // namespace Ovenfly
