/*
 * Gives the wallet verdict dialogs their one button and puts the display and the wallet to rest
 * while one is up. Layout loading turns the first container into the button and hands unclaimed
 * objects to the derived class. OnShow records the button states and holds sending; OnClosed puts
 * them back from that record, so the two must run as a pair.
 */
#include "Src/Dialogs/Wallet/ovCurrencyVerdictDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

CCurrencyVerdictDialog::CCurrencyVerdictDialog(const char* layoutName, int kind, CGameData* gameData)
  : CBaseDialogNode(layoutName, kind, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(layoutName);
}

CCurrencyVerdictDialog::~CCurrencyVerdictDialog() = default;

void CCurrencyVerdictDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const int kind = object->GetTypeID();
  // Only the first container becomes the button; a later one goes on to BindObject like other
  // objects.
  if (kind == Ulmara::Layout::OBJECT_LAYOUT2D && !m_pButton) {
    m_pButton = new CButton(object->GetName(), object);
    m_pButton->SetState(Available);
    // The dialog answers the tap itself.
    m_pButton->SetCallback(MakeButtonCallback([] {}));
    m_pButton->SetVisible(true);
    m_buttons.PushBack(m_pButton);
    return;
  }
  // A zone met before the container finds no button and is dropped, so the container has to come
  // first in the layout.
  if (kind == Ulmara::Layout::OBJECT_DUMMY && Is(GetPropertyUIElement(object), "Button")) {
    if (m_pButton)
      m_pButton->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    return;
  }
  BindObject(object);
}

bool CCurrencyVerdictDialog::TakeButtonTap(const Vector2& point)
{
  return m_bVisible && m_pButton && m_pButton->OnPointerUp(point);
}

CHUD* CCurrencyVerdictDialog::Hud() const { return m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr; }

void CCurrencyVerdictDialog::RestHud()
{
  if (CHUD* hud = Hud()) {
    CButtonNode* task = hud->GetButton(ButtonTasks);
    CButtonNode* menu = hud->GetButton(ButtonMenu);
    // A button the display does not have counts as available. The state is read before the loop
    // below disables the buttons, or the record would hold Disabled.
    m_bTaskWasAvailable = !task || task->m_state == Available;
    m_bMenuWasAvailable = !menu || menu->m_state == Available;
    // Locked buttons are left as they are here, and RestoreHud leaves them too, though their
    // states are recorded either way.
    if (!hud->AreButtonsLocked())
      for (unsigned part : {ButtonMenu, ButtonTasks, ButtonAddCoins, ButtonAddGems})
        if (CButtonNode* button = hud->GetButton(part))
          button->SetState(Disabled);
    hud->StopXPBarEffect();
  }
  GetWalletHost().SetSendingAllowed(false);
  if (KeepsUIActive() && m_pOwner) {
    m_bUIActiveWas = m_pOwner->IsUIActive();
    m_pOwner->SetUIActive(true);
  }
}

void CCurrencyVerdictDialog::ResumeSending()
{
  // A verdict that replaced this one is shown before this one's close
  // finishes; sending stays held for it.
  IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr;
  // For example, if a timeout dialog opens while this one closes, the loop finds it open and
  // returns, and sending stays held until that dialog resumes it. Its own kind is skipped, as it
  // may still count as open at this point.
  for (int kind = EDialogID::kFirst; dialogs && kind <= EDialogID::kLast; ++kind)
    if (kind != m_iKind && CCurrencyManager::IsCurrencyDialogId(kind) && dialogs->IsDialogOpen(kind))
      return;
  GetWalletHost().SetSendingAllowed(true);
}

void CCurrencyVerdictDialog::RestoreHud(bool resumeXPBar)
{
  ResumeSending();
  if (KeepsUIActive() && m_pOwner)
    m_pOwner->SetUIActive(m_bUIActiveWas);
  CHUD* hud = Hud();
  if (!hud)
    return;
  if (!hud->AreButtonsLocked()) {
    for (unsigned part : {ButtonAddCoins, ButtonAddGems})
      if (CButtonNode* button = hud->GetButton(part))
        button->SetState(Available);
    // The coin and gem buttons come back as available without a record, while the menu returns to
    // what RestHud saw.
    if (CButtonNode* menu = hud->GetButton(ButtonMenu))
      menu->SetState(m_bMenuWasAvailable ? Available : Disabled);
  }
  hud->SetTaskButtonEnabled(m_bTaskWasAvailable, false);
  if (resumeXPBar)
    hud->ReleaseXPBar();
  hud->RefreshForTopDialog();
}

void CCurrencyVerdictDialog::OnShow() { RestHud(); }

void CCurrencyVerdictDialog::OnClosed() { RestoreHud(true); }

void CCurrencyVerdictDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The button list owns the button, so the pointer is dropped here and not deleted.
  m_pButton = nullptr;
}

CButtonNode* CCurrencyVerdictDialog::GetBackButton() { return m_pButton; }

} // namespace Ovenfly
