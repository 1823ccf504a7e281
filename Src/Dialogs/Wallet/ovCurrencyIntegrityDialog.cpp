/*
 * Gives the retry dialog its test for an integrity problem and shows the try-again text in place
 * of the OK text.
 */
#include "Src/Dialogs/Wallet/ovCurrencyIntegrityDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"

namespace Ovenfly {

CCurrencyIntegrityDialog::CCurrencyIntegrityDialog(CGameData* gameData)
  : CCurrencyRetryDialog(kLayoutName, EDialogID::IntegrityError, gameData)
{
}

bool CCurrencyIntegrityDialog::IsProblemGone()
{
  IWalletDialogHost& wallet = GetWalletHost();
  if (!wallet.IsSynchronised())
    return false;
  // Once synchronised, an empty queue is enough even if the integrity flag is still set.
  return wallet.IsQueueEmpty() || !wallet.IsIntegrityProblem();
}

void CCurrencyIntegrityDialog::BindRole(IObject* object, const char* role)
{
  if (Is(role, "Text_Ok"))
    object->SetVisible(false);
  else if (Is(role, "Text_TryAgain"))
    object->SetVisible(true);
}

} // namespace Ovenfly
