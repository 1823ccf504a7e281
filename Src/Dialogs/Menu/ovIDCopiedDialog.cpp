/*
 * Builds a small notice with one OK button that posts CloseDialog. BuildElement draws loose
 * objects as they are and makes the first container the button, so the order of containers in the
 * layout matters.
 */
#include "Src/Dialogs/Menu/ovIDCopiedDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kOkLookSet = 1;

} // namespace

CIDCopiedDialog::CIDCopiedDialog(CGameData* gameData)
  : CGroupedMenuDialog("ID_Copied", EDialogID::IDCopied, kLayoutName, gameData)
{
}

CIDCopiedDialog::~CIDCopiedDialog() { CIDCopiedDialog::Clear(); }

void CIDCopiedDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                   std::vector<SRenderElement>& elements)
{
  if (!IsContainer(object)) {
    // Group 0 is not OkButton, so ButtonOfGroup finds no button for these elements.
    elements.emplace_back(object, x, y, scaleX, scaleY, 0, 0, -1);
    return;
  }
  // Whatever its name, the first container is the OK button.
  if (!m_pOk) {
    // The group ties this element to m_pOk through ButtonOfGroup.
    elements.emplace_back(object, x, y, scaleX, scaleY, OkButton, 0, -1);
    m_pOk = CreateButton("Button_Ok", object, int(EUserEventType::CloseDialog), nullptr);
    m_pOk->SelectSet(kOkLookSet);
    return;
  }
  // Frames and the like: only their pictures.
  BuildChildren(object, x, y, scaleX, scaleY, elements, [](IObject* child) {
    return child->GetTypeID() == L::OBJECT_SPRITE2D || IsContainer(child);
  });
}

void CIDCopiedDialog::OnShow() { PlaceAtDialogAnchor(); }

void CIDCopiedDialog::Clear()
{
  CGroupedMenuDialog::Clear();
  // BuildElement looks for an OK container only while this is null, so the notice could not be
  // rebuilt with a button otherwise.
  m_pOk = nullptr;
}

} // namespace Ovenfly
