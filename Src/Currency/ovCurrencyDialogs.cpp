// The wallet's dialogs: which one a failure shows, which ones stay on top,
// and when one has to wait for the game.
#include "Currency/Client.h"
#include "Currency/Status.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovScreenEvents.h"
#include "Src/Currency/ovSpinnerDelegate.h"
#include "Src/Dialogs/Kit/ovCurrencyDialogHooks.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovPieLoading.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Platform/System/OnlineSettings.h"

#include <algorithm>

namespace Ovenfly {
namespace {

using namespace Currency;

// A ping slower than this counts as no usable connection, so ShowConnectionProblem shows the
// no-internet dialog; exactly 4500 still counts as connected.
constexpr uint32_t kCurrencyDialogsSlowConnectMs = 4500;

IDialogManager* Dialogs() { return g_pGameData ? g_pGameData->GetDialogManager() : nullptr; }

// Gives null without a dialog manager, when no dialog is found, or when the one found is not a T,
// so callers test the result before using it.
template <class T>
T* OpenDialogAs(int id)
{
  IDialogManager* dialogs = Dialogs();
  return dialogs ? dynamic_cast<T*>(dialogs->FindDialog(id)) : nullptr;
}

} // namespace

SpinnerDelegate& SpinnerDelegate::Instance()
{
  static SpinnerDelegate delegate;
  return delegate;
}

// Runs once the pie is finished: hides it, gives the UI back to the game, then invokes the
// callbacks collected meanwhile. Without the modal mark set by ShowWaitingAnimation it does
// nothing, and the callbacks stay in the list.
void SpinnerDelegate::OnDone(CPieLoading* pie)
{
  if (!m_bModal)
    return;
  if (pie)
    pie->Hide();
  if (g_pGameData)
    g_pGameData->SetUIActive(true);
  // A callback may add another; those run at the next end.
  std::vector<std::unique_ptr<ButtonCallback>> callbacks = std::move(m_callbacks);
  // A moved-from vector may hold anything valid, so it is emptied explicitly before callbacks can
  // add to it.
  m_callbacks.clear();
  for (const std::unique_ptr<ButtonCallback>& callback : callbacks)
    callback->Invoke();
}

// The pie is created on first use and kept for later calls; the delegate is attached and made
// modal before the pie shows, since OnDone ignores an end that is not modal.
void CCurrencyManager::ShowWaitingAnimation(float speed)
{
  if (!m_pPie) {
    m_pPie = std::make_unique<CPieLoading>(true);
    m_pPie->SetDelegate(&SpinnerDelegate::Instance());
  }
  SpinnerDelegate::Instance().Attach(m_pPie.get());
  SpinnerDelegate::Instance().SetModal(true);
  m_pPie->Show();
  m_pPie->m_fSpeed = speed;
}

// Requests that are still pending do not count: the pie must be visible and at least one request
// in flight.
bool CCurrencyManager::IsWaitingForRequest()
{
  if (!m_pPie || !m_pPie->IsShown())
    return false;
  auto lock = m_pQueue->Lock();
  return !m_pQueue->GetInFlight().empty();
}

bool CCurrencyManager::IsCurrencyDialogId(int id)
{
  using namespace EDialogID;
  for (int dialog : {CurrencyNoInternet, CurrencyTimeout, CurrencyRollback, IntegrityError, ServerGifts,
                     SessionInProgress, CurrencyCheaterRollback})
    if (id == dialog)
      return true;
  return false;
}

// The remembered dialog counts only while it is also the top one; when another dialog covers it,
// the answer is 0, as if none were open.
int CCurrencyManager::GetActiveCurrencyDialog() const
{
  const IDialogManager* dialogs = Dialogs();
  if (m_iCurrentDialog == 0 || !dialogs)
    return 0;
  return dialogs->GetTopDialogKind() == m_iCurrentDialog ? m_iCurrentDialog : 0;
}

bool CCurrencyManager::IsCurrencyDialogOnTop() const { return GetActiveCurrencyDialog() != 0; }

// Tells whether the game is too busy for a wallet dialog. The two dialogs named here decide by
// their own state and return at once; a content pack download is looked at only when neither is on
// top.
bool CCurrencyManager::IsDialogBlocked() const
{
  IDialogManager* dialogs = Dialogs();
  const int top = dialogs ? dialogs->GetTopDialogKind() : 0;
  if (top == EDialogID::UnlockLocation) {
    const auto* unlock = dynamic_cast<const IContentPackDialog*>(dialogs->FindDialog(top));
    const int state = unlock ? unlock->GetDownloadState() : 0;
    return state == 64 || state == 128;
  }
  if (top == EDialogID::ChallengeStart) {
    const auto* start = dynamic_cast<const IBusyDialog*>(dialogs->FindDialog(top));
    return start && start->IsBusy();
  }
  const IServerManager* server = g_pGameData ? g_pGameData->GetServerManager() : nullptr;
  return server && server->IsDownloadingAnyContentPack();
}

// The deferred dialog has a single slot, so a later one replaces an earlier one still waiting. A
// value of -1 in the slot means nothing waits.
void CCurrencyManager::ShowOrDeferDialog(int id)
{
  if (IsGameRunning() && CurrentScreen() != StartScreen && !IsDialogBlocked() && !m_bCloudDialogOpen)
    ShowDialog(id);
  else
    m_iPendingDialog = id;
}

// Clears the way for a new dialog and tells the caller whether to go on. With the timeout dialog
// on top, ShowNoInternetDialog does not list it, so it is closed and the result is true; with the
// rollback dialog on top, which is listed, the result is false and nothing changes.
bool CCurrencyManager::ReplaceDialogOnTop(std::initializer_list<int> keep)
{
  const int top = GetActiveCurrencyDialog();
  if (top == 0)
    return true;
  if (std::find(keep.begin(), keep.end(), top) != keep.end())
    return false;
  if (IDialogManager* dialogs = Dialogs())
    dialogs->CloseDialog(top, false);
  return true;
}

void CCurrencyManager::ShowNoInternetDialog(const ButtonCallback* retry)
{
  using namespace EDialogID;
  if (!ReplaceDialogOnTop({CurrencyNoInternet, CurrencyRollback, ServerGifts, CurrencyCheaterRollback}))
    return;
  if (!IsGameRunning() || CurrentScreen() == StartScreen) {
    m_iPendingDialog = CurrencyNoInternet;
    return;
  }
  // The dialog gets its own clone, so the caller keeps the callback it passed in.
  if (retry)
    if (auto* dialog = OpenDialogAs<ICurrencyRetryDialog>(CurrencyNoInternet))
      dialog->SetRetryCallback(retry->Clone());
  ShowOrDeferDialog(CurrencyNoInternet);
}

void CCurrencyManager::ShowTimeoutDialog(const ButtonCallback* retry)
{
  using namespace EDialogID;
  if (!ReplaceDialogOnTop({CurrencyTimeout, CurrencyRollback, ServerGifts, CurrencyCheaterRollback}))
    return;
  if (retry && IsGameRunning() && CurrentScreen() != StartScreen)
    if (auto* dialog = OpenDialogAs<ICurrencyRetryDialog>(CurrencyTimeout))
      dialog->SetRetryCallback(retry->Clone());
  ShowOrDeferDialog(CurrencyTimeout);
}

void CCurrencyManager::ShowIntegrityDialog()
{
  using namespace EDialogID;
  if (ReplaceDialogOnTop({CurrencyRollback, IntegrityError, ServerGifts, CurrencyCheaterRollback}))
    ShowOrDeferDialog(IntegrityError);
}

void CCurrencyManager::ShowSessionDialog(bool force)
{
  if (!ReplaceDialogOnTop({EDialogID::SessionInProgress}))
    return;
  // Outside active mode the dialog appears only when the caller forces it.
  if (m_bActiveMode || force)
    ShowOrDeferDialog(EDialogID::SessionInProgress);
}

void CCurrencyManager::ShowServerGiftsDialog()
{
  if (m_bActiveMode && (ReadAdjustment(0) != 0 || ReadAdjustment(1) != 0))
    ShowDialog(EDialogID::ServerGifts);
}

void CCurrencyManager::ShowRollbackDialog()
{
  if (!m_bActiveMode)
    return;
  // An empty keep list closes whichever wallet dialog is on top, so a rollback notice yields to
  // none of them.
  ReplaceDialogOnTop({});
  // Each higher rollback number shows the cheater dialog once. With number 3 and 2 acknowledged, 3
  // is stored and that dialog opens; the next call finds 3 against 3 and shows the plain rollback
  // dialog.
  if (m_iRollbackNumber > GetAcknowledgedRollback()) {
    SetAcknowledgedRollback(m_iRollbackNumber);
    ShowDialog(EDialogID::CurrencyCheaterRollback);
  } else {
    ShowDialog(EDialogID::CurrencyRollback);
  }
}

// Picks the dialog by what can be reached now, not by the failed request. A ping of 5000 ms gives
// the no-internet dialog; one of 300 ms gives the integrity dialog if the clocks disagree, and
// otherwise the timeout dialog.
void CCurrencyManager::ShowConnectionProblem()
{
  if (IsNetworkAvailable() && CHostPinger::IsReachable() && CHostPinger::GetPingTime() <= kCurrencyDialogsSlowConnectMs) {
    if (HasClockProblem())
      ShowIntegrityDialog();
    else
      ShowTimeoutDialog(nullptr);
    return;
  }
  ShowNoInternetDialog(nullptr);
}

void CCurrencyManager::ReportFailure(int32_t status)
{
  // Outside active mode the wallet stays quiet about every failure except an integrity one.
  if (!m_bActiveMode && status != currency::kStatusIntegrity)
    return;
  switch (status) {
  case currency::kStatusCanceled:
  case currency::kStatusExpired:
  case currency::kStatusReimport:
  case currency::kStatusUnavailable:
  case currency::kStatusUnhandled:
  case currency::kStatusUnknown:
    break;
  // A refusal matters to the player only while a login is under way; then it leads to the session
  // dialog.
  case currency::kStatusNotAllowed:
    if (m_bLoginInFlight)
      ShowSessionDialog(false);
    break;
  default: ShowConnectionProblem(); break;
  }
  // Comes last, because the code goes to the dialog just opened or deferred above.
  SetDialogCode(status);
}

void CCurrencyManager::SetDialogCode(int32_t status)
{
  if (!IsGameRunning())
    return;
  // A dialog waiting to be shown takes precedence over the one on top.
  const int id = m_iPendingDialog != -1 ? m_iPendingDialog : GetActiveCurrencyDialog();
  if (id != EDialogID::CurrencyNoInternet && id != EDialogID::CurrencyTimeout)
    return;
  if (auto* dialog = OpenDialogAs<ICurrencyRetryDialog>(id))
    dialog->SetSupportCode(GetSupportCode(status));
}

} // namespace Ovenfly
