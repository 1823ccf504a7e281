// The level's events and the pending commands they leave for the next update.
#include "Src/AppStates/ovGame.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovPointerInput.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {
namespace {

// Pending commands.
enum ECommand : int {
  // The value 11 is kNoCommand and must not be given to a command.
  kBuyMore = 2,
  kExitLevel = 6,
  // The customer code stores 8 and 13 through constants of its own, so a change of kFinishLevel or
  // kTimeUp has to be made in both places.
  kFinishLevel = 8,
  kTimeUp = 13,
  kReplayCompleted = 14,
  kReplayIncomplete = 15,
  kFastStart = 21,
  kFastStartWait = 22,
};

// Achievement game events: a level starts; a run is abandoned.
constexpr int kLevelStartEvent = 1;
constexpr int kRunAbandonedEvent = 4;

// Compares the argument's kind tag before the cast and gives null for a missing or different
// argument, so a handler can skip such an event.
const CDialogArg* DialogArg(const Ulmara::SEvent* event)
{
  const Ulmara::CEventArgs* args = event->args;
  return args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args) : nullptr;
}

} // namespace

// Customer events have no case of their own here; they reach OnCustomerEvent through the default
// branch.
void CGame::OnEvent(const Ulmara::SEvent* event)
{
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  switch (EUserEventType(event->id)) {
  case EUserEventType::ItemReturned:
    m_pDragNode = nullptr;
    m_bDragConsumed = false;
    return;
  case EUserEventType::ContinueGame:
    // Walks the full appliance list, not just the active ones, so repairman resources are released
    // for inactive appliances too.
    if (CLocationData* location = Location())
      for (IApparatus* apparatus : location->GetApparatusList())
        apparatus->ReleaseRepairmanResources();
    if (const CDialogArg* arg = DialogArg(event)) {
      if (arg->m_iStateId == LocationScreen)
        m_pGameData->m_iLeaveReason = EDialogID::KitchenUpgrades;
      // Drops a command stored earlier, which would otherwise run in the next update on top of the
      // switch requested here.
      m_iPendingCommand = kNoCommand;
      ShowScreen(arg->m_iStateId);
    }
    return;
  case EUserEventType::CoinsAddedToBalance:
  case EUserEventType::CoinsRemovedFromBalance:
    for (IApparatus* apparatus : ActiveApparatus())
      if (auto* real = dynamic_cast<CApparatus*>(apparatus))
        real->RefreshRepairButton();
    return;
  case EUserEventType::GoBack:
  case EUserEventType::CloseDialog:
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::RestartCompletedLevel:
  case EUserEventType::RestartIncompletedLevel:
    m_iPendingCommand =
        event->id == int(EUserEventType::RestartCompletedLevel) ? kReplayCompleted : kReplayIncomplete;
    // The dialogs' background may have hidden the scene's layers; the replayed level needs them
    // drawn again.
    SetSceneVisible(true);
    return;
  case EUserEventType::ShowAppState:
    if (const CDialogArg* arg = DialogArg(event)) {
      // The hint position is reset only when the requested state exists.
      if (ILoadingScreen* loading = m_pGameData->HasAppState(arg->m_iStateId) ? m_pGameData->GetLoadingScreen()
                                                                                : nullptr)
        loading->ResetHintPosition();
      ShowScreen(arg->m_iStateId);
    }
    return;
  case EUserEventType::ShowDialog:
    if (const CDialogArg* arg = DialogArg(event)) {
      // The dragged item goes back first, so that it does not stay attached to the pointer under
      // the open dialog.
      CancelDrag();
      if (dialogs)
        dialogs->ShowDialog(arg->m_iDialogId, arg->m_bFlag, arg->m_iValue);
    }
    return;
  case EUserEventType::ExitLevel: m_iPendingCommand = kExitLevel; return;
  case EUserEventType::NewLevelReached:
    if (m_pGameData->m_eGameStatus == 2 && !m_pGameData->GetPendingLevelUps().empty() && dialogs)
      dialogs->ShowDialog(EDialogID::LevelUpXp, true, 0);
    return;
  case EUserEventType::BuyMore:
    m_iPendingCommand = kBuyMore;
    if (dialogs)
      dialogs->CloseTopDialog();
    return;
  case EUserEventType::StartHighestLevel:
    // RequestFastStart reads the current level number, so it has to be set before the command
    // runs.
    if (CLocationData* location = Location())
      location->SetCurrentLevelNr(location->m_iHighestLevel);
    m_iPendingCommand = kFastStart;
    return;
  case EUserEventType::FastLevelStart: m_iPendingCommand = kFastStart; return;
  case EUserEventType::ResolutionChanged:
    UpdateLevelListClip(dialogs);
    ResetApplianceItems();
    return;
  case EUserEventType::StartLevel:
    // Both flags are set, but UpdatePaused clears only the pending one: the start is handled once
    // while the level goes on counting as started.
    m_bLevelStarted = true;
    m_bStartPending = true;
    if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
      sounds->SetGameSoundsHeld(false);
    if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD()))
      hud->RewindTimer();
    AddSpecialCounter(19, 1344, 2.1f);
    return;
  default:
    // The kind tag guards the cast. OnCustomerEvent itself ignores a null object and ids it does
    // not know.
    if (const Ulmara::CEventArgs* args = event->args; args && args->m_iKind == CObjectArg::kKind)
      OnCustomerEvent(event->id, static_cast<const CObjectArg*>(args)->m_pObject);
    return;
  }
}

// The command is taken, and so reset, before it runs, which lets a step store the next one:
// RequestFastStart leaves 22 behind. Only the two replays end the frame.
bool CGame::RunPendingCommand()
{
  const int command = TakePendingCommand();
  switch (command) {
  case kExitLevel: LeaveLevel(); return false;
  case kFinishLevel: FinishLevel(); return false;
  case kTimeUp: TimeUp(); return false;
  case kReplayCompleted: ReplayLevel(true); return true;
  case kReplayIncomplete: ReplayLevel(false); return true;
  case kFastStart: RequestFastStart(); return false;
  case kFastStartWait: return ContinueFastStart();
  default: return false;
  }
}

void CGame::LeaveLevel()
{
  // Repairs are finished before the rollback, so the restored values are the last ones written.
  FinishPendingRepairs();
  m_pGameData->m_iLeaveReason = EDialogID::Menu;
  RestoreSaveSnapshot();
  ResetLevel();
  // Takes back the play that UpdatePaused counted when the level started.
  m_pGameData->DecrementLevelPlayCount();
  ResetPointerTracking();
  m_pGameData->m_eGameStatus = 2;
  ShowScreen(LocationScreen);
  m_pGameData->GetAchievementsMan()->OnGameEvent(kRunAbandonedEvent);
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->ResetLevel();
}

// A completed run keeps what it earned and is marked as a replay. An unfinished one is rolled back
// to the snapshot first and then reported as abandoned.
void CGame::ReplayLevel(bool completed)
{
  if (!completed) {
    FinishPendingRepairs();
    RestoreSaveSnapshot();
  }
  if (CLocationData* location = Location()) {
    location->ResetCustomers();
    location->ReopenRequests();
  }
  // The level's state starts over before ResetLevel, which then works on fresh counters.
  if (SLevelState* level = Level())
    level->Start();
  ResetLevel();
  if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager())
    tutorials->RestartScreenTutorials();
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->ShowDialog(EDialogID::LevelStart, false, 0);
  ResetPointerTracking();
  m_pGameData->m_eGameStatus = 1;
  if (completed) {
    m_bReplay = true;
    // The early return keeps a completed run from being reported as abandoned and skips the reset
    // of the task manager's level progress.
    return;
  }
  m_pGameData->GetAchievementsMan()->OnGameEvent(kRunAbandonedEvent);
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->ResetLevel();
}

// First half of a start that spans several frames: the level is chosen and the resources are
// requested here, and ContinueFastStart finishes once they are loaded.
void CGame::RequestFastStart()
{
  FinishPendingRepairs();
  m_pGameData->StartLevel(m_pGameData->GetCurrentLevelNr());
  // Each appliance's release is queued before its new resources are asked for, so the two sets of
  // requests stay apart.
  for (IApparatus* apparatus : ActiveApparatus()) {
    apparatus->ReleaseResources();
    QueueRequestedResources();
    apparatus->AcquireResources();
    QueueRequestedResources();
  }
  m_iPendingCommand = kFastStartWait;
}

bool CGame::ContinueFastStart()
{
  if (!IsResourceLoaderIdle()) {
    // Taking the command reset it, so it is stored again to poll the loader next frame. Without
    // this the level would never start.
    m_iPendingCommand = kFastStartWait;
    return false;
  }
  ResetLevel();
  // The visuals are refreshed only now, when the loader is idle and the resources asked for in
  // RequestFastStart are available.
  for (IApparatus* apparatus : ActiveApparatus())
    apparatus->RefreshVisuals();
  if (IHUD* hud = m_pGameData->GetHUD())
    hud->RefreshForTopDialog();
  ResetPointerTracking();
  m_pGameData->m_eGameStatus = 0;
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->ShowDialog(EDialogID::LevelStart, false, 0);
  return false;
}

// Turns the player's start into one counted play. Clearing m_bStartPending makes later frames
// return at once, and a start dialog that is left without starting counts nothing.
void CGame::UpdatePaused()
{
  if (!m_bLevelStarted || !m_bStartPending)
    return;
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->CloseTopDialog();
  m_pGameData->IncrementLevelPlayCount();
  m_bStartPending = false;
  m_pGameData->GetAchievementsMan()->OnGameEvent(kLevelStartEvent);
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->ResetLevel();
}

} // namespace Ovenfly
