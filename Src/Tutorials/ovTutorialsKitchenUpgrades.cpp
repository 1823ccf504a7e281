// What the tutorial scripts ask of the kitchen-upgrade dialog.
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Tutorials/ovTutorialsManager.h"

namespace Ovenfly {

namespace {

CUpgradeDialog* KitchenUpgrades(CGameData* game, bool onTop)
{
  IDialogManager* dialogs = game ? game->GetDialogManager() : nullptr;
  if (!dialogs || (onTop && !dialogs->IsTopDialog(EDialogID::KitchenUpgrades)))
    return nullptr;
  return dynamic_cast<CUpgradeDialog*>(dialogs->FindDialog(EDialogID::KitchenUpgrades));
}

} // namespace

void CTutorialsManager::SelectKitchenUpgradesRow(const char* row)
{
  if (CUpgradeDialog* dialog = KitchenUpgrades(m_pGameData, true))
    dialog->SelectRow(dialog->GetRowByName(row), true);
}

void CTutorialsManager::SlideToKitchenUpgradeRow(const char* row)
{
  if (CUpgradeDialog* dialog = KitchenUpgrades(m_pGameData, true))
    dialog->ScrollToRow(row);
}

void CTutorialsManager::DeselectKitchenUpgradeRow()
{
  if (CUpgradeDialog* dialog = KitchenUpgrades(m_pGameData, false))
    dialog->DeselectRow();
}

} // namespace Ovenfly
