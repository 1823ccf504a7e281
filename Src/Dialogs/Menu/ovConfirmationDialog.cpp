/*
 * Finds the yes and no buttons in the layout and turns a release on either into one call to the
 * waiting delegate. Every route to an answer goes through Answer, so closing or destroying the
 * dialog unanswered counts as cancelled.
 */
#include "Src/Dialogs/Menu/ovConfirmationDialog.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

CConfirmationDialog::CConfirmationDialog(CGameData* gameData)
  : CBaseDialogNode("ConfirmationDialog", EDialogID::ConfirmationDialog, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CConfirmationDialog::~CConfirmationDialog() { Answer(true); }

void CConfirmationDialog::Answer(bool cancelled)
{
  if (SResultDelegate* asking = resultDelegate) {
    // Forgotten first, so that a close or a new question started inside OnResult cannot reach this
    // delegate a second time.
    resultDelegate = nullptr;
    asking->OnResult(cancelled);
  }
}

void CConfirmationDialog::AddLayoutRootObject(IObject* object)
{
  const char* value = GetPropertyUIAlertBoxButton(object);
  const bool yes = std::strcmp(value, "Button_Yes") == 0;
  if (!yes && std::strcmp(value, "Button_No") != 0)
    return;
  // A reference to the member, so the new button is stored there; a second container of the same
  // name is ignored.
  CButton*& button = yes ? m_pYes : m_pNo;
  switch (object->GetTypeID()) {
  case L::OBJECT_LAYOUT2D:
  case L::OBJECT_CONTAINER:
    if (button)
      return;
    button = new CButton(value, object);
    button->SetState(Available, true);
    // Answered by the dialog itself: the button posts nothing.
    button->SetCallback(MakeButtonCallback([] {}));
    m_buttons.PushBack(button);
    return;
  case L::OBJECT_DUMMY:
    // The layout lists a button before its zones; a zone of none is dropped.
    if (button)
      button->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    return;
  default:
    return;
  }
}

bool CConfirmationDialog::OnPointerUp(const Vector2& point)
{
  bool cancelled = false;
  if (m_pYes && m_pYes->OnPointerUp(point))
    cancelled = false;
  else if (m_pNo && m_pNo->OnPointerUp(point))
    cancelled = true;
  else
    return false;
  // Must come before Close: OnClosed reports a delegate still waiting as cancelled, even after a
  // yes.
  Answer(cancelled);
  Close(true);
  return true;
}

void CConfirmationDialog::OnClosed() { Answer(true); }

void CConfirmationDialog::Clear()
{
  CBaseDialogNode::Clear();
  // Dropped without an answer, unlike in OnClosed.
  resultDelegate = nullptr;
  m_pYes = m_pNo = nullptr;
}

} // namespace Ovenfly
