// One run of a level: its reset and start, the clock, the appliances, the
// restaurants' special counters and the end with its result.
#include "Src/AppStates/ovGame.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Progress/ovWinScreenDialog.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZMath.h"

#include <algorithm>
#include <cmath>

namespace Ovenfly {
namespace {

// LoadLevelSounds and ReleaseLevelSounds both walk this list, so a sound added here is loaded by
// ResetLevel and unloaded by FinishLevel.
constexpr unsigned kLevelSounds[] = {30, 31, 38, 45};
constexpr int kShowDialogEvent = 26;
constexpr int kFinishLevelEvent = 149;
constexpr unsigned kWarningSound = 20;
// Achievement game events and the achievement of coins above the third target.
constexpr int kThreeStarsEvent = 8;
constexpr int kCustomerLostEvent = 12;
constexpr int kCoinsAboveTargetAchievement = 18;

} // namespace

// Returns null when there is no location, so callers must check the result before use.
SLevelState* CGame::Level() const
{
  ILocationData* location = m_pGameData->GetLocationData();
  return location ? location->GetLevelState() : nullptr;
}

void CGame::AddSpecialCounter(int restaurant, int word, float amount)
{
  // Callers name the restaurant a counter belongs to and may call from any; elsewhere the call
  // does nothing.
  if (m_pGameData->m_iCurrentLocation != restaurant)
    return;
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  // The word picks one of three fields by its distance from 1343, so 1344 gives index 1,
  // kitchenCounter. Any word outside 1343 to 1345 would index past the array and is turned away
  // here.
  if (!block || word < 1343 || word > 1345)
    return;
  float* counters[] = {&block->levelStatistic, &block->kitchenCounter, &block->levelStatistic3};
  *counters[word - 1343] += amount;
  m_pGameData->SetSaveDirty();
}

void CGame::LoadLevelSounds()
{
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
    for (unsigned sound : kLevelSounds)
      sounds->LoadUISound(sound, false);
}

void CGame::ReleaseLevelSounds()
{
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
    for (unsigned sound : kLevelSounds)
      sounds->UnloadUISound(int(sound));
}

// Puts the run back to its beginning: sounds, appliances, level state, flags, timers, customers
// and display. SetUpLevelScene calls it, and it leaves m_bLoading set, which RunLoadingStage
// clears once the level is ready.
void CGame::ResetLevel()
{
  LoadLevelSounds();
  CLocationData* location = Location();
  for (IApparatus* apparatus : ActiveApparatus())
    apparatus->SetEnabled(true, 0);
  if (SLevelState* level = Level())
    level->Start();
  // This walks the location's whole appliance list, not just the active ones, so no inactive
  // appliance stays frozen.
  if (location)
    for (IApparatus* apparatus : location->GetApparatusList())
      if (auto* real = dynamic_cast<CApparatus*>(apparatus))
        real->SetCookingFrozen(false);
  m_bWarningShown = false;
  m_bRestaurantResourcesReady = false;
  m_bCollectionRunning = false;
  m_bTimeUp = false;
  m_bAllGone = false;
  m_fCollectionTimer = m_fScheduleTimer = m_fSpawnCooldown = 0.0f;
  m_iPendingCommand = kNoCommand;
  m_bLoading = true;
  if (location)
    location->ResetForLevel();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->CloseAllDialogs(true, true);
  if (CCoinsEffectsManager* coins = CoinsEffects())
    coins->Clear();
  PrepareCustomerSchedule();
  for (IApparatus* apparatus : ActiveApparatus())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus)) {
      // The sound table is filled at the first level start only.
      real->InitSounds();
      real->ResetForLevel();
    }
  if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD())) {
    hud->RewindTimer();
    hud->ResetLevelDisplay();
  }
  if (location && location->m_pRefillPanel)
    location->m_pRefillPanel->SetShown(false);
  // Each reset in restaurant 15 adds one to kitchenCounter, replays included; in other restaurants
  // this does nothing.
  AddSpecialCounter(15, 1344, 1.0f);
}

void CGame::ResetApplianceItems()
{
  for (IApparatus* apparatus : ActiveApparatus())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus))
      real->ResetItems();
}

void CGame::PrepareLevelStart()
{
  if (IHUD* hud = m_pGameData->GetHUD())
    hud->RefreshBalances();
  // An item held from the run before must not carry over, as the next release would act on it.
  m_pDragNode = nullptr;
  m_bDragConsumed = false;
  m_bLevelStarted = false;
  m_bStartPending = false;
  m_bTimeUp = false;
  m_bCollectionRunning = false;
  m_fCollectionTimer = 0.0f;
  m_bWarningSoundPending = true;
  m_bCelebrationPending = true;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // Status 1 sends the pointer to the dialogs, 0 to the kitchen. RunLoadingStage opens the
  // level-start dialog before calling this, and the test relies on that order.
  m_pGameData->m_eGameStatus = dialogs && dialogs->IsTopDialog(EDialogID::LevelStart) ? 1 : 0;
  // The appliances stay quiet under the level-start dialog; its close or the
  // level's start lets them go.
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
    sounds->SetGameSoundsHeld(true);
  if (CLocationData* location = Location())
    location->ResetForLevel();
  TakeSaveSnapshot();
}

void CGame::UpdateLevelTimer(float dt)
{
  SLevelState* level = Level();
  if (!level)
    return;
  level->timeLeft -= dt;
  m_fScheduleTimer += dt;
  // timeLeft may run below zero, but the whole seconds stop at 0. Rounding up keeps a started
  // second visible: 0.2 left gives 1, and 59.01 gives 60.
  level->wholeSeconds = level->timeLeft > 0.0f ? Zarn::SaturatingCast<int>(std::ceil(level->timeLeft)) : 0;
  if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD()))
    hud->AdvanceTimer(dt);
}

void CGame::UpdateAppliances(float dt)
{
  for (IApparatus* apparatus : ActiveApparatus())
    if (auto* real = dynamic_cast<CApparatus*>(apparatus))
      real->Update(m_pointer, dt);
}

// FinishLevel calls this before SaveApparatusStates, so the active appliances are saved as
// REPAIR_SAFE rather than with a repair in progress. Other repair states are kept.
void CGame::FinishPendingRepairs()
{
  // A repair under way counts as done.
  for (IApparatus* apparatus : ActiveApparatus())
    if (apparatus->m_iRepairState == IApparatus::REPAIR_REPAIRED ||
        apparatus->m_iRepairState == IApparatus::REPAIR_REPAIRMAN_CALLED)
      apparatus->m_iRepairState = IApparatus::REPAIR_SAFE;
}

void CGame::UpdateEndWarning()
{
  SLevelState* level = Level();
  // The warning begins strictly below the threshold; at exactly the threshold nothing happens yet.
  if (!level || level->timeLeft >= m_fWarningThreshold)
    return;
  m_bWarningShown = true;
  // The shown flag is set again on each call, but the sound plays once, until PrepareLevelStart
  // arms it for the next run.
  if (m_bWarningSoundPending) {
    m_bWarningSoundPending = false;
    if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
      sounds->PlayUISound(kWarningSound, 0);
  }
}

void CGame::FinishLevel()
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher();
  dispatcher->Send(kFinishLevelEvent);
  if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager())
    tutorials->OnLevelFinished();
  ITasksManager* tasks = m_pGameData->GetTasksManager();
  // The replay mark must be used before it is cleared below, and it comes before EvaluateLevel.
  if (m_bReplay && tasks)
    tasks->MarkReplayTasks();
  m_bReplay = false;
  if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
    sounds->StopGameSounds();
  SLevelState* level = Level();
  IAchievementManager* achievements = m_pGameData->GetAchievementsMan();
  // One event is sent per lost customer, so a counter of 3 sends three. The tasks are told of each
  // one before EvaluateLevel judges the level.
  for (int lost = level ? level->counters[0] : 0; lost > 0; --lost) {
    achievements->OnGameEvent(kCustomerLostEvent);
    if (tasks)
      tasks->MarkCustomerLost();
  }
  if (tasks)
    tasks->EvaluateLevel();
  FinishPendingRepairs();

  const int number = m_pGameData->GetCurrentLevelNr();
  // The old result is read before SetLevelResult replaces it; the three-star event and the bonus
  // both depend on it.
  const int previous = m_pGameData->GetLevelResult(number);
  const int stars = level ? level->GetStars() : 0;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // One star is enough to win; no stars, or no level state, takes the losing branch.
  if (stars >= 1) {
    ILocationData* location = m_pGameData->GetLocationData();
    bool done = location && number >= location->GetLevelCount();
    if (!done && location) {
      // Results are kept for the saved levels only, whatever the count says.
      const int saved = std::min(location->GetLevelCount(), kLevelsPerLocation);
      int perfect = 0;
      for (int n = 1; n <= saved; ++n)
        perfect += m_pGameData->GetLevelResult(n) == 3 ? 1 : 0;
      // If the restaurant has more levels than are saved, perfect can never reach the full count,
      // and only the last level makes done true.
      done = perfect == location->GetLevelCount();
    }
    m_pGameData->SetLevelResult(number, stars);
    m_pGameData->SetLevelResult(number + 1, 0);
    // The event goes out only when the result rises to three stars; repeating a three-star level
    // sends nothing.
    if (previous < stars && stars == 3)
      achievements->OnGameEvent(kThreeStarsEvent);
    achievements->OnLevelResult(0, stars);
    if (level && level->total - level->TargetHigh > achievements->GetCoinsAboveTargetGoal()) {
      achievements->CompleteAchievement(kCoinsAboveTargetAchievement);
      achievements->SaveCounters();
    }
    // The win dialog gets its result before ShowDialog opens it.
    if (auto* win = dialogs ? dynamic_cast<CWinScreenDialog*>(dialogs->FindDialog(EDialogID::Win)) : nullptr) {
      // A bonus pays on the first win of a listed level that is the highest reached.
      bool bonus = false;
      if (location && previous == 0 && location->GetHighestLevelNr() == location->GetLevelNr())
        for (const auto& [listed, coins] : location->GetLevelBonuses())
          bonus = bonus || listed == location->GetLevelNr();
      win->SetResult(stars, bonus, done);
    }
    if (dialogs)
      dialogs->ShowDialog(EDialogID::Win, true, stars);
    // Moving on waits until here because the bonus test above compares the level just played with
    // the highest one reached.
    if (!done)
      m_pGameData->AdvanceLevel();
    AddSpecialCounter(7, 1345, 1.0f);
  } else {
    achievements->OnLevelResult(1, 0);
    if (dialogs)
      dialogs->ShowDialog(EDialogID::Lose, true, 0);
    // Wins in restaurant 7 add one to this same field through word 1345, so clearing it on a loss
    // makes it count wins in a row: three wins and a loss leave 0.
    if (SLocationSave* block = m_pGameData->m_iCurrentLocation == 7 ? m_pGameData->GetCurrentLocationSave() : nullptr)
      block->levelStatistic3 = 0.0f;
  }
  if (!m_pGameData->GetPendingLevelUps().empty()) {
    CDialogArg arg;
    arg.m_iDialogId = EDialogID::LevelUpXp;
    arg.m_bFlag = true;
    dispatcher->Send(kShowDialogEvent, &arg);
  }
  AddSpecialCounter(23, 1344, float(CountUnfinishedItems()));
  m_pGameData->SaveApparatusStates();
  m_pGameData->SaveIngredientUpgrades(false);
  if (tasks)
    tasks->SaveProgress();
  m_pGameData->SetSaveDirty();
  // From here HandleInput sends the pointer to the dialogs instead of the kitchen.
  m_pGameData->m_eGameStatus = 2;
  // What the level earned is written at the next tick, not a cooldown later.
  g_bSaveAtOnce = true;
  if (tasks)
    tasks->CloseLevel();
  ReleaseLevelSounds();
  if (INotificationManager* notifications = m_pGameData->GetNotificationManager())
    notifications->NotifyLootBoxUnlocked();
  m_pGameData->GetOffersMan()->Refresh();
}

int CGame::CountUnfinishedItems() const
{
  int count = 0;
  for (IApparatus* apparatus : ActiveApparatus()) {
    auto* real = dynamic_cast<CApparatus*>(apparatus);
    if (!real)
      continue;
    for (IItemNode* node : real->m_lItemNodes) {
      const CItemData& item = node->GetItemData();
      // An item in the player's hand or in the trash is left out, as is a node without an output
      // item. Of the rest, cook stages 0 and 1 count as unfinished.
      const bool away = item.m_eNodeState == ITEM_NODE_DRAGGED || item.m_eNodeState == ITEM_NODE_TRASHED;
      // Cooked and burned items are done with.
      if (item.m_pOutputItem && !away && item.m_iCookStage < 2)
        ++count;
    }
  }
  return count;
}

} // namespace Ovenfly
