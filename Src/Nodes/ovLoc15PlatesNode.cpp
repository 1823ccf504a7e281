/*
 * Requests and releases the resources of those plate pictures that fit their ingredient's current
 * level. Neither call remembers its choice; both test the level anew, so a release must come
 * before the level changes to match its request.
 */
#include "Src/Nodes/ovLoc15PlatesNode.h"

#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Game/ovResourceCounts.h"

namespace Ovenfly {

bool CLoc15PlatesNode::IsLevelObject(const Ulmara::Layout::IObject* object) const
{
  return m_pItemData->IsOfIngredientLevel(object, false);
}

void CLoc15PlatesNode::RequestLevelObjects()
{
  for (const SItemObject* record : m_pItemData->m_objects)
    if (IsLevelObject(record->object))
      RequestObjectResource(record->object);
}

void CLoc15PlatesNode::ReleaseLevelObjects()
{
  for (const SItemObject* record : m_pItemData->m_objects)
    if (IsLevelObject(record->object))
      ReleaseObjectResource(record->object, true, false);
}

} // namespace Ovenfly
