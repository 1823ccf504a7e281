/*
 * Leaves the ribbon sprite for other code to show, such as CMerchandiseDialog::Refresh.
 */
#include "Src/Dialogs/Shop/ovMerchandiseButton.h"

#include <algorithm>
#include <cstring>

#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

void CMerchandiseButton::AddLayoutObject(IObject* object)
{
  CButton::AddLayoutObject(object);
  if (object->GetTypeID() != Ulmara::Layout::OBJECT_SPRITE2D || std::strcmp(GetPropertyUIElement(object), "Ribbon") != 0)
    return;
  m_pRibbon = object;
  object->SetVisible(false);
  // Must follow the base call, which may have listed the sprite; left there, it could be shown
  // along with the button.
  m_alwaysShown.erase(std::remove(m_alwaysShown.begin(), m_alwaysShown.end(), object), m_alwaysShown.end());
}

void CMerchandiseButton::SetShown(bool shown) { SetState(shown ? Available : Hidden, true, true); }

} // namespace Ovenfly
