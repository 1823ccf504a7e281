/*
 * Switches on the product pictures that pass the item's upgrade test; one with a delay is only
 * marked pending, its timer at 0, and none is hidden.
 */
#include "Src/Nodes/ovMultiBlenderNode.h"

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {

void CMultiBlenderNode::ActivateObjects()
{
  for (SItemObject* record : m_pItemData->m_objects) {
    if (!m_pItemData->IsUpgradeVariantVisible(record))
      continue;
    if (record->delay > 0.0f) {
      record->pending = true;
      record->delayTimer = 0.0f;
    } else {
      record->visible = true;
    }
  }
}

} // namespace Ovenfly
