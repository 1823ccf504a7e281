// The wallet's per-frame side: timers, the network check, the start gate,
// and the steps that follow a server state that replaced the local one.
#include "Currency/Status.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Currency/ovSpinnerDelegate.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"

#include <utility>

namespace Ovenfly {
namespace {

using namespace Currency;

constexpr float kProbePeriod = 5.0f;
// Seconds between the state refreshes that Update asks for; kProbePeriod and kSavePeriod are in
// seconds too.
constexpr float kRefreshPeriod = 180.0f;
constexpr float kSavePeriod = 60.0f;
// Milliseconds, against which the first connectivity check compares the ping time: 4600 counts as
// no connection, exactly 4500 still passes.
constexpr uint32_t kSlowConnectMs = 4500;
constexpr uint32_t kCheckedValidityMs = 5500;
// Restaurant 9 is locked by level alone.
constexpr int kLevelLockedRestaurant = 9;
// The parts of the display a server state gives back: menu, tasks, add coins.
constexpr unsigned kRestoredHudParts[] = {2, 4, 128};

void RefreshChallenges()
{
  if (IChallengeManager* challenges = g_pGameData ? g_pGameData->GetChallengeManager() : nullptr)
    challenges->Refresh();
}

} // namespace

void CCurrencyManager::RefreshOffers()
{
  if (g_pGameData && g_pGameData->AreManagersCreated())
    g_pGameData->GetOffersMan()->Refresh();
}

void CCurrencyManager::Subscribe()
{
  m_pDispatcher = g_pGameData ? g_pGameData->GetDispatcher() : nullptr;
  if (!m_pDispatcher)
    return;
  // The dispatcher's lock is held until every handler is added. Without a dispatcher the method
  // has already returned with m_pDispatcher null, and Unsubscribe then has nothing to remove.
  Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
  for (EUserEventType id : {EUserEventType::DialogLoaded, EUserEventType::DialogClosed,
                            EUserEventType::LocationDownloaded, EUserEventType::LocationDownloadFailed,
                            EUserEventType::DlcFileDownloadFailed, EUserEventType::DlcDownloadCompleted,
                            EUserEventType::AppStateLoaded, EUserEventType::ExitGame})
    m_pDispatcher->AddHandler(&m_eventHandler, int(id));
}

void CCurrencyManager::Unsubscribe()
{
  // Comes before the dispatcher check, so the shared spinner delegate lets go of the pie even when
  // Subscribe found no dispatcher.
  SpinnerDelegate::Instance().Detach(m_pPie.get());
  if (!m_pDispatcher)
    return;
  Platform::System::CriticalSectionLock lock(Ulmara::GetDispatcherLock());
  m_pDispatcher->RemoveHandler(&m_eventHandler);
  m_pDispatcher = nullptr;
}

// Asking can change the answer: the first call that finds no reason to wait lowers m_bStartGate,
// and later calls return false at once while it stays down.
bool CCurrencyManager::IsStarting()
{
  if (!m_bStartGate)
    return false;
  if (m_bConnectivityRequired && !CHostPinger::AreChecksFinished())
    return true;
  // In active mode the gate waits for the first check of the server state. A wallet dialog on top,
  // a pending one or an open cloud dialog ends the wait, since the player then has something to
  // answer. Outside active mode this condition never holds the gate.
  if (m_bActiveMode && !IsCurrencyDialogOnTop() && m_iPendingDialog == -1 && !m_bFirstCheckDone &&
      !m_bCloudDialogOpen)
    return true;
  m_bStartGate = false;
  return false;
}

// A false result makes Update return before its save timer and queue tick, so neither runs until
// the first probe round is finished. Being offline still returns true and is shown through the
// dialog.
bool CCurrencyManager::CheckConnectivity(float seconds)
{
  if (m_bActiveMode && !m_bConnectivityChecked) {
    if (!CHostPinger::AreChecksFinished())
      return false;
    if (m_bConnectivityRequired && (!CHostPinger::IsReachable() || CHostPinger::GetPingTime() > kSlowConnectMs))
      ShowNoInternetDialog(nullptr);
    CHostPinger::SetTimeout(kCheckedValidityMs);
    m_bConnectivityChecked = true;
  }
  m_fConnectivityTimer -= seconds;
  if (m_fConnectivityTimer > 0.0f)
    return true;
  // Adding a second keeps the overshoot: 0.2 left and a 0.5 frame give -0.3, then 0.7. After one 3
  // second frame the timer is still at -1.8, so the next updates check again until it has caught
  // up.
  m_fConnectivityTimer += 1.0f;
  // Without active mode the check is skipped, except while a wallet dialog is on top and the clock
  // has a problem.
  if (!m_bActiveMode && !(IsCurrencyDialogOnTop() && HasClockProblem()))
    return true;
  if (!IsNetworkAvailable() || !CHostPinger::IsReachable())
    ShowNoInternetDialog(nullptr);
  return true;
}

void CCurrencyManager::RefreshProbes(float seconds)
{
  m_fProbeTimer += seconds;
  if (m_fProbeTimer <= kProbePeriod)
    return;
  // Unlike the connectivity timer this one drops the overshoot. If the last round is still out,
  // this turn is skipped and the next try comes a full period later.
  m_fProbeTimer = 0.0f;
  if (CHostPinger::AreChecksFinished())
    CHostPinger::StartRound();
}

// The steps run in order of urgency, and the reinitialise, notification, rollback and gift steps
// each end the update. So at most one of them runs per frame, and the save timer and queue wait
// for a later frame. Their flags stay set while a condition fails, so nothing is lost on the start
// screen.
void CCurrencyManager::Update(float seconds)
{
  RefreshProbes(seconds);
  if (m_pPie)
    m_pPie->Update(seconds);
  const int screen = CurrentScreen();
  if (m_bReinitialiseRequested && IsGameRunning() && screen != StartScreen) {
    m_bReinitialiseRequested = false;
    Reinitialise();
    return;
  }
  if (m_iPendingNotification != 0 && screen != StartScreen) {
    if (m_iPendingNotification == 1) {
      // This raises m_bRollbackNoticeDue, so the rollback step below gets its turn in a later
      // update, after the screens have changed.
      ApplyServerState();
      for (CurrencyDelegate* delegate : m_delegates)
        delegate->OnAnswersArrived();
    } else {
      GoToMapScreen();
      m_bOffersRefreshDue = true;
      RefreshOffers();
    }
    m_iPendingNotification = 0;
    SendPendingLog();
    return;
  }
  if (m_bRollbackNoticeDue && !IsCurrencyDialogOnTop() && screen != StartScreen) {
    m_bRollbackNoticeDue = false;
    // Stored and queued requests go before the dialog appears, so none from before the replaced
    // state is left to be sent.
    m_pQueue->ClearStoredRequests();
    m_pQueue->CancelAll(3);
    RefreshChallenges();
    ShowRollbackDialog();
    return;
  }
  // On the game screen the gift notice also waits while m_iLevelPhase is 0.
  if (m_bAdjustmentNoticeDue && !IsCurrencyDialogOnTop() && screen != StartScreen &&
      (screen != GameScreen || g_pGameData->m_iLevelPhase != 0)) {
    m_bAdjustmentNoticeDue = false;
    ShowServerGiftsDialog();
    return;
  }
  if (m_bOffersRefreshDue && IsGameRunning() && !IsStarting() && !IsCurrencyDialogOnTop() && screen != StartScreen) {
    m_bOffersRefreshDue = false;
    SyncLevelProgress();
  }
  m_fRefreshTimer -= seconds;
  if (m_fRefreshTimer <= 0.0f && screen != StartScreen) {
    // Restarted before the conditions are looked at: a refresh blocked by a dialog or a running
    // level is skipped for another 180 seconds, not retried on the next frame. On the start screen
    // the timer keeps falling instead, so the first update after it gets here at once.
    m_fRefreshTimer = kRefreshPeriod;
    const IDialogManager* dialogs = g_pGameData ? g_pGameData->GetDialogManager() : nullptr;
    const bool levelUpShown = dialogs && dialogs->IsDialogOpen(EDialogID::LevelUpXp);
    if (m_bActiveMode && CanRefresh() && !IsCurrencyDialogOnTop() && screen != GameScreen && !levelUpShown)
      RefreshServerState(false);
  }
  if (!CheckConnectivity(seconds))
    return;
  // An open cloud dialog holds back saving and the queue tick, unless a wallet dialog lies on top
  // of it.
  if (m_bCloudDialogOpen && !IsCurrencyDialogOnTop())
    return;
  m_fSaveTimer -= seconds;
  // Without a session the timer runs on below zero, so the first update that has one calls
  // SaveIfDue immediately.
  if (m_fSaveTimer <= 0.0f && !m_sSession.empty()) {
    m_fSaveTimer = kSavePeriod;
    SaveIfDue();
  }
  // With a worker the queue is not ticked here, and a step still busy is not entered a second
  // time.
  if (!m_pQueue->IsWorkerMode() && !m_pQueue->IsStepBusy())
    m_pQueue->TickOnGameThread(seconds);
}

void CCurrencyManager::ApplyServerState()
{
  // Set before the early return, so the notice is still due when there is no screen to refresh
  // yet.
  m_bRollbackNoticeDue = true;
  if (!IsGameRunning() || CurrentScreen() == StartScreen)
    return;
  if (g_pGameData->m_iCurrentLocation > 0)
    g_pGameData->LoadLocation();
  if (IDialogManager* dialogs = g_pGameData->GetDialogManager())
    for (int id = EDialogID::kFirst; id <= EDialogID::kLast; ++id)
      if (id != EDialogID::TournamentReward && dialogs->IsDialogOpen(id))
        dialogs->CloseDialog(id, false);
  GoToMapScreen();
  RefreshOffers();
  if (!IsStarting())
    ShowWaitingAnimation(3.0f);
  // The screen the tutorial was guiding is gone.
  if (ITutorialsManager* tutorials = g_pGameData->GetTutorialsManager())
    tutorials->ForceEnd();
  if (IHUD* hud = g_pGameData->GetHUD())
    for (unsigned part : kRestoredHudParts)
      hud->SetButtonActive(true, part);
  // Makes a later Update run SyncLevelProgress, once the start gate is down and no wallet dialog
  // is on top.
  m_bOffersRefreshDue = true;
  for (SAppStateEntry& entry : g_pGameData->GetAppStateEntries())
    if (IsMapScreen(entry.kind))
      if (auto* screen = dynamic_cast<IAppStateScreen*>(entry.state))
        screen->Refresh();
  ApplyAdjustments();
  g_pGameData->SetSaveDirty();
}

void CCurrencyManager::Reinitialise()
{
  m_pQueue->ClearStoredRequests();
  m_pQueue->CancelAll(1);
  LoadStoredStamp();
  // Called for its effect on the start gate, judged by the pending dialog and active mode from
  // before the resets below.
  IsStarting();
  ShowWaitingAnimation(3.0f);
  // Needs the call above, because m_pPie is null until the animation was first shown.
  SpinnerDelegate::Instance().OnDone(m_pPie.get());
  m_iPendingNotification = 0;
  m_bRollbackNoticeDue = false;
  m_bRefreshAfterNextScreen = false;
  m_bSaveInFlight = false;
  m_pQueue->SetTimer(0.0f);
  m_iRetryExponent = 0;
  m_iPendingDialog = -1;
  // Active mode is read back from bit 2 of the stored wallet flags: 6 turns it on, 3 turns it off.
  // This happens before Start and the state request.
  m_bActiveMode = (GetWalletFlags() & 4) != 0;
  Start();
  RequestServerState({}, true);
  ApplyAdjustments();
  RefreshOffers();
  RefreshChallenges();
  UpdateLevelLockedRestaurant();
  if (!m_sSession.empty())
    NotifyLogin(currency::kStatusSucceeded);
}

// Keeps the restaurant's access in step with the level, in the save and the loaded location alike.
// With XPLevel 12, a player at 12 turns access 2 into 0, and one at 11 turns any other value back
// into 2.
void CCurrencyManager::UpdateLevelLockedRestaurant()
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  SLocationSave* block = save ? save->Location(kLevelLockedRestaurant) : nullptr;
  bool listed = false;
  for (const SLocation& location : g_pGameData ? g_pGameData->GetLocations() : std::list<SLocation>())
    listed = listed || location.Nr == kLevelLockedRestaurant;
  // Also protects the lookup below, whose result is used without a null check.
  if (!block || !listed)
    return;
  SLocation* location = g_pGameData->GetSLocation(kLevelLockedRestaurant);
  if (block->access == 2 && save->xpLevel >= location->XPLevel) {
    block->access = 0;
    location->access = 0;
  } else if (block->access != 2 && save->xpLevel < location->XPLevel) {
    block->access = 2;
    location->access = 2;
  }
}

void CCurrencyManager::SyncLevelProgress()
{
  SSaveData* save = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  // The delta is handed over once: a second call without a new one writes 0.
  save->pendingLevelUps = m_iPendingLevelDelta;
  m_iPendingLevelDelta = 0;
  g_pGameData->QueueGainedLevels();
  g_pGameData->m_bLevelUpPending = !g_pGameData->GetPendingLevelUps().empty();
  IHUD* hud = g_pGameData->GetHUD();
  if (hud)
    hud->RefreshBalances();
  // Widened before adding, so the highest level cannot overflow. With less experience than the
  // next level needs, refreshing the display is enough.
  const int32_t threshold = ExperienceThreshold(int64_t(save->xpLevel) + 1);
  if (save->xp < threshold) {
    if (hud) {
      hud->SetXPLevel(save->xpLevel, threshold);
      hud->SetXPText(save->xp);
    }
    return;
  }
  g_pGameData->AddXP(0, true);
  if (Ulmara::CEventDispatcher* dispatcher = g_pGameData->GetDispatcher()) {
    // Read after the first AddXP, so the event carries the level as that call left it.
    CIntArg level(save->xpLevel);
    dispatcher->Send(int(EUserEventType::NewLevelReached), &level);
  }
  g_pGameData->AddXP(0, true);
}

void CCurrencyManager::SendPendingDialog()
{
  if (m_iPendingDialog == -1)
    return;
  ShowDialog(m_iPendingDialog);
  m_iPendingDialog = -1;
}

void CCurrencyManager::EventHandler::OnEvent(const Ulmara::SEvent* event) { m_pManager->OnEvent(event); }

void CCurrencyManager::OnEvent(const Ulmara::SEvent* event)
{
  switch (EUserEventType(event->id)) {
  case EUserEventType::AppStateLoaded: {
    const Ulmara::CEventArgs* args = event->args;
    // The kind is checked before the cast; an event without a matching argument counts as state 1.
    const int state =
        args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args)->m_iStateId : 1;
    if (state == StartScreen)
      return;
    if (m_bRollbackNoticeDue)
      UpdateLevelLockedRestaurant();
    if (m_bRefreshAfterNextScreen) {
      m_bRefreshAfterNextScreen = false;
      RefreshServerState(false);
    }
    SendPendingDialog();
    return;
  }
  case EUserEventType::ExitGame: Logout(); return;
  case EUserEventType::DialogLoaded:
  case EUserEventType::DialogClosed: {
    const IDialogManager* dialogs = g_pGameData ? g_pGameData->GetDialogManager() : nullptr;
    // Both dialog fields are worked out afresh on every dialog event. If no wallet dialog is on
    // top, the first open one in the list counts: with 64 and 70 open it is 64.
    m_iCurrentDialog = 0;
    m_bCloudDialogOpen = false;
    if (dialogs) {
      // The top one first: it is open whatever else the manager lists.
      if (IsCurrencyDialogId(dialogs->GetTopDialogKind()))
        m_iCurrentDialog = dialogs->GetTopDialogKind();
      for (int id : {62, 63, 64, 69, 70, 71, 85})
        if (m_iCurrentDialog == 0 && dialogs->IsDialogOpen(id))
          m_iCurrentDialog = id;
      for (int id : {EDialogID::ICloud, EDialogID::ICloudLoaded, EDialogID::ICloudPlaying})
        m_bCloudDialogOpen = m_bCloudDialogOpen || dialogs->IsDialogOpen(id);
    }
    SendPendingDialog();
    return;
  }
  case EUserEventType::LocationDownloaded:
  case EUserEventType::DlcDownloadCompleted: {
    const IServerManager* server = g_pGameData ? g_pGameData->GetServerManager() : nullptr;
    // While another pack is still downloading the dialog keeps waiting for a later event.
    if (m_iPendingDialog == -1 || (server && server->IsDownloadingAnyContentPack()))
      return;
    // Emptied first, because ShowOrDeferDialog may make the dialog pending again, and clearing it
    // afterwards would lose it.
    const int pending = std::exchange(m_iPendingDialog, -1);
    if (pending == EDialogID::CurrencyNoInternet)
      m_fConnectivityTimer = 1.0f;
    else
      ShowOrDeferDialog(pending);
    return;
  }
  case EUserEventType::LocationDownloadFailed:
  case EUserEventType::DlcFileDownloadFailed: {
    const IServerManager* server = g_pGameData ? g_pGameData->GetServerManager() : nullptr;
    // After a failed download the pending dialog is passed on whatever its id, the no-internet one
    // included.
    if (m_iPendingDialog != -1 && !(server && server->IsDownloadingAnyContentPack()))
      ShowOrDeferDialog(std::exchange(m_iPendingDialog, -1));
    return;
  }
  default: return;
  }
}

} // namespace Ovenfly
