/*
 * Builds a one-button dialog from its layout and refuses to build when the layout or its root is
 * missing.
 */
#include "Src/Dialogs/LootBox/ovLootBoxWarning.h"

#include "Framework/Layout/ulLayout2D.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/LootBox/ovLootBoxDisclosure.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

CLootBoxWarning::CLootBoxWarning(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::LootBoxWarning, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

CLootBoxWarning::~CLootBoxWarning() = default;

bool CLootBoxWarning::BuildFromLayout()
{
  Ulmara::Layout::CLayout2D* layout = GetLayout();
  return layout && layout->GetRoot() && CBaseDialogNode::BuildFromLayout();
}

void CLootBoxWarning::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    object->SetVisible(false);
    return;
  }
  // The first matching object becomes the button; once m_pOk is set, later matches are passed
  // over.
  if (!m_pOk && object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D &&
      Is(GetPropertyUIAlertBoxButton(object), "Button_Ok"))
    m_pOk = AddLootBoxCloseButton(*this, object);
}

void CLootBoxWarning::Clear()
{
  // The pointer is dropped along with the base's contents, so the next build can pick up a new OK
  // button.
  CBaseDialogNode::Clear();
  m_pOk = nullptr;
}

} // namespace Ovenfly
