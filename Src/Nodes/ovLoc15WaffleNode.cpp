#include "Src/Nodes/ovLoc15WaffleNode.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {

void CLoc15WaffleNode::ShowObjects(bool show)
{
  for (SItemObject* record : m_pItemData->m_objects) {
    if (!m_pItemData->IsUpgradeVariantVisible(record))
      continue;
    record->alpha = 255;
    record->width = record->object->GetSize().x * record->ownScale.x;
    record->height = record->object->GetSize().y * record->ownScale.y;
    record->placed = false;
    if (show && record->delay > 0.0f) {
      record->pending = true;
      record->delayTimer = 0.0f;
    } else {
      record->visible = show;
    }
  }
}

void CLoc15WaffleNode::SetObjectsScale(float x, float y)
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (record->visible) {
      record->width = record->object->GetSize().x * x * record->ownScale.x;
      record->height = record->object->GetSize().y * y * record->ownScale.y;
      record->placed = false;
    }
}

void CLoc15WaffleNode::SetObjectsAlpha(float alpha)
{
  for (SItemObject* record : m_pItemData->m_objects)
    if (record->visible) {
      record->alpha = uint8_t(alpha * 255.0f);
      record->placed = false;
    }
}

void CLoc15WaffleNode::SetCondition(int condition, int stage)
{
  CItemData& item = *m_pItemData;
  for (SItemObject* record : item.m_objects)
    record->visible = false;
  for (SItemRecord& held : item.m_held) {
    held.condition = condition;
    item.SelectItemSprite(held, stage, held.typeId);
  }
}

} // namespace Ovenfly
