/*
 * Decides when a wallet timeout is over and what the button does about it. A tap first lets the
 * wallet send again, then takes one of three ways: run the caller's retry callback, report the
 * problem gone, or arm the retry check and wait.
 */
#include "Src/Dialogs/Wallet/ovCurrencyTimeoutDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"

namespace Ovenfly {

CCurrencyTimeoutDialog::CCurrencyTimeoutDialog(CGameData* gameData)
  : CCurrencyRetryDialog(kLayoutName, EDialogID::CurrencyTimeout, gameData)
{
  // Its layout may load in the background.
  m_bLoadInBackground = true;
}

bool CCurrencyTimeoutDialog::IsProblemGone()
{
  IWalletDialogHost& wallet = GetWalletHost();
  if (!wallet.IsServerAuthoritative())
    return true;
  if (wallet.HasSessionToken() && wallet.GetLastFailureStatus() == 0 && wallet.IsSynchronised() &&
      wallet.HadAnswerSinceConnect())
    return true;
  // A missing token or failed status no longer matters once nothing is queued or in flight.
  return wallet.IsQueueEmpty() && !wallet.HasRequestsInFlight();
}

void CCurrencyTimeoutDialog::BindRole(IObject* object, const char* role)
{
  const bool authoritative = GetWalletHost().IsServerAuthoritative();
  if (Is(role, "Text_Ok"))
    object->SetVisible(!authoritative);
  else if (Is(role, "Text_TryAgain"))
    object->SetVisible(authoritative);
  else if (Is(role, "Support_Code"))
    BindSupportCode(object);
}

void CCurrencyTimeoutDialog::OnRetryTap()
{
  GetWalletHost().SetSendingAllowed(true);
  GetWalletHost().SetQueueDelay(kQueueDelay);
  // The callback is taken into a local pointer, so it can still be invoked after the close.
  if (std::unique_ptr<ButtonCallback> retry = TakeRetryCallback()) {
    // The caller tries again itself, whatever the connection.
    if (WaitsNow() && !IsWaiting())
      EnterWaiting();
    Close(true);
    retry->Invoke();
    return;
  }
  if (IsProblemGone()) {
    OnProblemGone(true);
    return;
  }
  ArmRetryCheck();
  if (WaitsNow() && !IsWaiting())
    EnterWaiting();
}

} // namespace Ovenfly
