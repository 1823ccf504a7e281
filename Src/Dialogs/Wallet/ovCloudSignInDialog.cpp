/*
 * Builds the prompt's two buttons from layout roles and handles their taps itself in OnPointerUp,
 * since their own callbacks are empty. From building until closing or clearing it also keeps the
 * HUD's add-coins and add-gems buttons disabled, through one helper that every stage calls.
 */
#include "Src/Dialogs/Wallet/ovCloudSignInDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

CCloudSignInDialog::CCloudSignInDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::CloudSignIn, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CCloudSignInDialog::~CCloudSignInDialog() = default;

void CCloudSignInDialog::SetAddCurrencyButtons(int state)
{
  auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr;
  // Without a HUD, or while its buttons are locked, their states are left untouched.
  if (!hud || hud->AreButtonsLocked())
    return;
  for (unsigned part : {ButtonAddCoins, ButtonAddGems})
    if (CButtonNode* button = hud->GetButton(part))
      button->SetState(EButtonState(state));
}

bool CCloudSignInDialog::BuildFromLayout()
{
  // Checked first, so a failed build does not leave the HUD buttons disabled.
  if (!GetLayout())
    return false;
  SetAddCurrencyButtons(Disabled);
  return CBaseDialogNode::BuildFromLayout();
}

void CCloudSignInDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  if (!IsContainerKind(object->GetTypeID()))
    return;
  const char* role = GetPropertyUIAlertBoxButton(object);
  const bool ok = Is(role, "Button_Ok");
  if (!ok && !Is(role, "Button_Close"))
    return;
  CButton*& button = ok ? m_pOk : m_pClose;
  // The first object with a given role wins; later ones are ignored.
  if (button)
    return;
  button = new CButton(object->GetName(), object);
  button->SetState(Available, true);
  // The dialog decides what a tap does.
  button->SetCallback(MakeButtonCallback([] {}));
  button->SelectSet(ok ? 1 : 0);
  m_buttons.PushBack(button);
}

void CCloudSignInDialog::OnShow() { SetAddCurrencyButtons(Disabled); }

bool CCloudSignInDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible)
    return false;
  if (m_pOk && m_pOk->OnPointerUp(point)) {
    // A failed check returns before Close, so the prompt stays open and OK can be tapped again.
    if (!IsInternetAvailable() || !GetWalletHost().IsHostReachable()) {
      GetWalletHost().ShowNoInternetDialog(nullptr);
      return true;
    }
  } else if (!(m_pClose && m_pClose->OnPointerUp(point))) {
    return CBaseDialogNode::OnPointerUp(point);
  }
  Close(false);
  return true;
}

void CCloudSignInDialog::OnClosed() { SetAddCurrencyButtons(Available); }

void CCloudSignInDialog::Clear()
{
  CBaseDialogNode::Clear();
  // Clearing also gives the HUD buttons back, in case OnClosed has not run. The two pointers own
  // nothing and are simply dropped.
  SetAddCurrencyButtons(Available);
  m_pOk = m_pClose = nullptr;
}

} // namespace Ovenfly
