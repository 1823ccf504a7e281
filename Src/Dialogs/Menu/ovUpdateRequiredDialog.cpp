/*
 * Builds an alert with at most one OK and one No button and answers their clicks itself.
 * AddLayoutRootObject sorts objects by button role: a container creates the button, and dummies
 * that follow widen its hit zone. OnPointerUp then closes the dialog, or leaves it open under the
 * no-internet notice.
 */
#include "Src/Dialogs/Menu/ovUpdateRequiredDialog.h"

#include "Framework/Layout/ulLayout2D.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kOkSet = 1;

} // namespace

CUpdateRequiredDialog::CUpdateRequiredDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::UpdateRequired, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CUpdateRequiredDialog::~CUpdateRequiredDialog() = default;

bool CUpdateRequiredDialog::BuildFromLayout()
{
  L::CLayout2D* layout = GetLayout();
  return layout && layout->GetRoot() && CBaseDialogNode::BuildFromLayout();
}

void CUpdateRequiredDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    object->SetVisible(false);
    return;
  }
  const char* role = GetPropertyUIAlertBoxButton(object);
  const bool ok = Is(role, "Button_Ok");
  if (!ok && !Is(role, "Button_No"))
    return;
  // The reference lets one path fill either slot. A second container with the same role finds the
  // slot taken and adds nothing.
  CButton*& button = ok ? m_pOk : m_pNo;
  if (IsContainerKind(object->GetTypeID()) && !button) {
    button = new CButton(object->GetName(), object);
    // Forced: a new button is already in this state, and the state's face
    // shows only when it is entered.
    button->SetState(Available, true);
    if (ok)
      button->SelectSet(kOkSet);
    // The dialog answers the click itself.
    button->SetCallback(MakeButtonCallback([] {}));
    m_buttons.PushBack(button);
  } else if (object->GetTypeID() == L::OBJECT_DUMMY && button) {
    // A dummy that comes before its button's container finds no button and is skipped, so layout
    // order matters.
    button->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
  }
}

void CUpdateRequiredDialog::OnShow()
{
  if (m_pOk)
    m_pOk->SetVisible(true);
}

bool CUpdateRequiredDialog::OnPointerUp(const Vector2& point)
{
  CButtonNode* clicked = ReleasedButton(point);
  if (!clicked || (clicked != m_pOk && clicked != m_pNo))
    return false;
  // Only OK needs a connection; No closes the dialog offline too.
  if (clicked == m_pOk && !IsInternetAvailable())
    GetWalletHost().ShowNoInternetDialog(nullptr);
  else
    Close(false);
  return true;
}

void CUpdateRequiredDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The button list owned both. Null slots also let the next build create them again, as
  // AddLayoutRootObject fills only an empty slot.
  m_pOk = m_pNo = nullptr;
}

} // namespace Ovenfly
