/*
 * Shows the rollback verdict and, on closing, restores the display in its own way instead of
 * through the base's RestoreHud. The base records the task and menu buttons on show; the close
 * resumes sending, asks the wallet for a reapply and then sets those buttons from that record. A
 * show also arms a flag, and the next update turns it into one refresh request to the dialog
 * renderer.
 */
#include "Src/Dialogs/Wallet/ovCurrencyRollbackDialog.h"

#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Kit/ovDialogRenderer.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

CCurrencyRollbackDialog::CCurrencyRollbackDialog(CGameData* gameData)
  : CCurrencyRollbackDialog(kLayoutName, EDialogID::CurrencyRollback, gameData)
{
}

CCurrencyRollbackDialog::CCurrencyRollbackDialog(const char* layoutName, int kind, CGameData* gameData)
  : CCurrencyVerdictDialog(layoutName, kind, gameData)
{
}

bool CCurrencyRollbackDialog::OnPointerUp(const Vector2& point)
{
  if (!TakeButtonTap(point))
    return false;
  Close(false);
  return true;
}

void CCurrencyRollbackDialog::OnShow()
{
  CCurrencyVerdictDialog::OnShow();
  m_bBackdropRefreshDue = true;
}

void CCurrencyRollbackDialog::OnClosed()
{
  ResumeSending();
  GetWalletHost().RequestReapply();
  // Hud() looks the display up through m_pOwner, so a non-null display means the owner is there to
  // read the state kind from.
  if (CHUD* hud = Hud()) {
    hud->ReleaseXPBar();
    hud->SetScreenMode(m_pOwner->m_iCurrentAppStateKind, false);
    if (CButtonNode* menu = hud->GetButton(ButtonMenu))
      menu->SetState(RecordedMenuAvailable() ? Available : Disabled);
    hud->SetTaskButtonEnabled(RecordedTaskAvailable(), false);
  }
  if (m_pOwner)
    m_pOwner->SetUIActive(true);
}

void CCurrencyRollbackDialog::Update(float)
{
  if (!m_bBackdropRefreshDue)
    return;
  // The restored balances must show through the blur at once.
  m_bBackdropRefreshDue = false;
  auto* dialogs = m_pOwner ? dynamic_cast<CDialogManager*>(m_pOwner->GetDialogManager()) : nullptr;
  if (dialogs && dialogs->GetRenderer())
    dialogs->GetRenderer()->m_bRefreshRequested = true;
}

CCurrencyCheaterRollback::CCurrencyCheaterRollback(CGameData* gameData)
  : CCurrencyRollbackDialog(kLayoutName, EDialogID::CurrencyCheaterRollback, gameData)
{
}

} // namespace Ovenfly
