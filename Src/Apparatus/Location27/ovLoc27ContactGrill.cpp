/*
 * Keeps effect pictures running on the item taken from the grill and removes them when its drag
 * ends. StartDragItem clears the drag node's old effects, hands the item out and arms new ones;
 * arrival, level reset, destruction and the check in Update clear them again. All of this acts on
 * the item data of the one drag node.
 */
#include "Src/Apparatus/Location27/ovLoc27ContactGrill.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location27/ovLoc27Parts.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

CLoc27ContactGrill::~CLoc27ContactGrill() { DestroyDragEffects(); }

void CLoc27ContactGrill::DestroyDragEffects()
{
  if (m_pDragNode)
    m_pDragNode->GetItemData().DestroyEffects();
}

void CLoc27ContactGrill::OnItemArrived(int place)
{
  DestroyDragEffects();
  CLoc20Boiler::OnItemArrived(place);
}

void CLoc27ContactGrill::Update(const Vector2& pointer, float dt)
{
  // A handed-over or returning item leaves its effects behind.
  if (m_pDragNode && m_pDragNode->m_bActive && m_pDragNode->m_bEnabled) {
    // The state is polled because the receiving appliance marks the item used without telling this
    // grill.
    const int state = m_pDragNode->GetItemData().m_eNodeState;
    if (state == ITEM_NODE_USED || state == ITEM_NODE_RETURNING)
      DestroyDragEffects();
  }
  CLoc20Boiler::Update(pointer, dt);
}

void CLoc27ContactGrill::ResetForLevel()
{
  DestroyDragEffects();
  CLoc20Boiler::ResetForLevel();
}

void CLoc27ContactGrill::StartDragItem(IItemNode* base, const Vector2& /*point*/, IItemNode** dragSlot)
{
  auto* place = static_cast<CItemNode*>(base);
  if (!m_pDragNode || !place)
    return;
  DestroyDragEffects();
  HandOutPlaceItem(place, dragSlot);
  CItemData& drag = m_pDragNode->GetItemData();
  ArmPictureEffects(drag);
  drag.UpdateConditionEffects(place->GetItemData().m_iCookStage, true);
  // The first visible picture without an "IngredientPosition" property sets home and lift, and the
  // search ends there. Without such a picture both stay as the hand-out left them.
  for (const SItemObject* record : drag.m_objects) {
    if (!record->visible || record->object->HasProperty("IngredientPosition"))
      continue;
    // The drag item's own output object goes before the place's; with neither, the home position
    // is left alone.
    const Ulmara::Layout::IObject* output =
        drag.m_pOutputObject ? drag.m_pOutputObject : place->GetItemData().m_pOutputObject;
    if (output)
      m_pDragNode->m_home = output->GetOffset();
    // Lifted for every kind of pointer.
    m_pDragNode->m_grabOffset = {0.0f, DragLift(record->object->GetSize().y)};
    break;
  }
  SendApparatusEvent(EUserEventType::DragStarted, drag.m_pOutputItem, place->GetPlaceNumber());
  ResetTakeMoneyOrder();
}

} // namespace Ovenfly
