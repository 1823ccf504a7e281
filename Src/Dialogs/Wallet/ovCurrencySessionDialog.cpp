/*
 * Handles a session conflict by setting the queue delay on show and, on a tap, letting the wallet
 * send again before it either reports the problem gone or starts the retry check.
 */
#include "Src/Dialogs/Wallet/ovCurrencySessionDialog.h"

#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {

CCurrencySessionDialog::CCurrencySessionDialog(CGameData* gameData)
  : CCurrencyRetryDialog(kLayoutName, EDialogID::SessionInProgress, gameData)
{
}

void CCurrencySessionDialog::OnShow()
{
  CCurrencyRetryDialog::OnShow();
  GetWalletHost().SetQueueDelay(kQueueDelay);
}

bool CCurrencySessionDialog::IsProblemGone()
{
  IWalletDialogHost& wallet = GetWalletHost();
  // The problem lasts while all three hold; an emptied queue ends it even without a session token.
  return !(wallet.IsServerAuthoritative() && !wallet.HasSessionToken() && !wallet.IsQueueEmpty());
}

void CCurrencySessionDialog::OnRetryTap()
{
  // The delay was set when the dialog was shown.
  GetWalletHost().SetSendingAllowed(true);
  if (IsProblemGone()) {
    OnProblemGone(true);
    return;
  }
  StartRetryCheck();
}

} // namespace Ovenfly
