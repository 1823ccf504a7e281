/*
 * Passes the help notice's base class this notice's name, dialog id and layout.
 */
#include "Src/Dialogs/Menu/ovNoInternetDialog.h"

#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {

CNoInternetDialog::CNoInternetDialog(CGameData* gameData)
  : CHelpInfoDialog("NoInternet_Dialog", EDialogID::NoInternet, kLayoutName, gameData)
{
}

} // namespace Ovenfly
