/*
 * Decides when the connection counts as restored and adapts the retry dialog to games with no
 * server configured. The retry dialog's tap and timer both lead to IsProblemGone, and success runs
 * the waiting callback before closing. Before a retest, finished probes are repeated if they came
 * back slow or failed.
 */
#include "Src/Dialogs/Wallet/ovCurrencyNoInternetDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"

namespace Ovenfly {

CCurrencyNoInternetDialog::CCurrencyNoInternetDialog(CGameData* gameData)
  : CCurrencyRetryDialog(kLayoutName, EDialogID::CurrencyNoInternet, gameData)
{
}

bool CCurrencyNoInternetDialog::IsConnectionSlowOrDown() const
{
  const IWalletDialogHost& wallet = GetWalletHost();
  return !wallet.IsHostReachable() || wallet.GetBestProbeTime() > IWalletDialogHost::kSlowProbeMs;
}

bool CCurrencyNoInternetDialog::IsProblemGone()
{
  IWalletDialogHost& wallet = GetWalletHost();
  const bool authoritative = wallet.IsServerAuthoritative();
  if (!wallet.AreProbesFinished() || !wallet.IsHostReachable() || !wallet.IsSynchronised())
    return false;
  // A slow connection blocks only when the server is authoritative; otherwise being reachable and
  // synchronised is enough.
  if (authoritative && wallet.GetBestProbeTime() > IWalletDialogHost::kSlowProbeMs)
    return false;
  // An authoritative server with requests still queued passes only if no failure is counted.
  return !authoritative || wallet.IsQueueEmpty() || wallet.GetFailureCount() < 1;
}

void CCurrencyNoInternetDialog::BindRole(IObject* object, const char* role)
{
  const bool offline = !GetWalletHost().IsServerConfigured();
  if (Is(role, "Text_Ok"))
    object->SetVisible(offline);
  else if (Is(role, "Text_TryAgain"))
    object->SetVisible(!offline);
  else if (Is(role, "Support_Code"))
    BindSupportCode(object);
}

void CCurrencyNoInternetDialog::BeforeRetryCheck()
{
  // Probes still running are left to finish.
  if (GetWalletHost().AreProbesFinished() && IsConnectionSlowOrDown())
    GetWalletHost().Reprobe();
}

void CCurrencyNoInternetDialog::OnRetryTap()
{
  if (GetWalletHost().IsServerConfigured())
    CCurrencyRetryDialog::OnRetryTap();
  else
    Close(true);
}

void CCurrencyNoInternetDialog::OnProblemGone(bool)
{
  // Ownership moves to this local first, so the callback cannot run twice and outlives whatever
  // its own call does to the dialog.
  std::unique_ptr<ButtonCallback> retry = TakeRetryCallback();
  if (retry)
    retry->Invoke();
  Close(true);
}

} // namespace Ovenfly
