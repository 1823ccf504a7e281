// What the tutorial scripts ask of the kitchen-upgrade dialog.
#include <algorithm>

#include "Platform/System/Log.h"
#include "Src/Dialogs/Upgrade/ovRow.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Game/ovDialogIDs.h"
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

// A row name comes from a script, so one the dialog lacks is ignored rather
// than treated as broken dialog data.
void CTutorialsManager::SelectKitchenUpgradesRow(const char* row)
{
  CUpgradeDialog* dialog = KitchenUpgrades(m_pGameData, true);
  if (!dialog)
    return;
  const auto& rows = dialog->GetRows();
  if (!row || std::none_of(rows.begin(), rows.end(), [row](const auto& entry) { return entry->GetName() == row; })) {
    Platform::System::LogTagged("Tutorials", "SelectKitchenUpgradesRow: no row named %s", row ? row : "(null)");
    return;
  }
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
