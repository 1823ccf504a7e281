// The item-node rules of heaps, heap machines and automatic cookers: the
// item a tap took follows the pointer on the drag object, flies back or is
// counted off when used or thrown away.
#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovNames.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {
namespace {

// What restaurants 15 and 22 count of the portions thrown away.
void CountTrashed(CApparatus& heap, const COutputItem* output)
{
  // Both breads feed the same counter, weighted by size: two sandwich breads (2 x 0.5) count as
  // much as one footlong (1.0). Other restaurants and outputs add nothing.
  const char* name = output ? output->GetName() : "";
  const int location = heap.GetLocationNr();
  if (location == 15 && Is(name, "Honey"))
    heap.AddKitchenCounter(1343, 0.38f);
  else if (location == 22 && Is(name, "SandwichBread"))
    heap.AddKitchenCounter(1344, 0.5f);
  else if (location == 22 && Is(name, "FootlongBread"))
    heap.AddKitchenCounter(1344, 1.0f);
}

} // namespace

// The transform is updated right after the offset, so the drag object is drawn at the new place in
// the same frame. Without a drag object nothing happens.
void CItemNode::MoveDragObject(const Vector2& at)
{
  if (Ulmara::Layout::IObject* object = m_pItemData->m_pSecondVisual) {
    object->SetOffset(at);
    object->UpdateTransform();
  }
}

// Moves the drag object in place of the node's own pictures. The owner need not offer
// IHeapPortions; without it the portion calls are skipped and the rest still runs.
void CItemNode::UpdateOnHeap(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  CheckState(item.m_eNodeState, false);
  auto* heap = dynamic_cast<IHeapPortions*>(m_pOwner);
  switch (item.m_eNodeState) {
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    // Has to follow FollowPointer, because the drag object is put at the node's current position.
    MoveDragObject(m_current);
    break;
  case ITEM_NODE_RETURNING:
    if (!AdvanceFlight(dt)) {
      // In flight the drag object stands at home plus displacement: home (100, 50) with
      // displacement (20, -10) gives (120, 40).
      MoveDragObject({m_home.x + m_displacement.x, m_home.y + m_displacement.y});
      break;
    }
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    if (heap) {
      heap->RefreshIngredientParts(true);
      // The portion goes back to the heap on landing, not when the flight starts, so a portion in
      // the air is not yet in stock.
      heap->ReturnPortion(m_home);
    }
    Reset();
    SendItemReturned();
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED_TO_INIT_POS, true);
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED: {
    // The trashed flag and the output are read before Reset because CountTrashed needs them after
    // it.
    const bool trashed = item.m_eNodeState == ITEM_NODE_TRASHED;
    const COutputItem* output = item.m_pOutputItem;
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
    if (heap) {
      heap->RefreshIngredientParts(true);
      heap->OnPortionGone(trashed);
    }
    // In automatic mode the next portion is started as soon as this one is gone, whether used or
    // thrown away. A returned portion starts nothing.
    if (m_pOwner->IsAutomaticModeOn())
      m_pOwner->StartWorking(true);
    Reset();
    // A portion served to a customer is not waste, so it leaves the kitchen counters alone.
    if (trashed)
      CountTrashed(*m_pOwner, output);
    break;
  }
  default:
    break;
  }
}

// Tells the owner by place number what became of the item. Used and thrown-away items end the same
// way here, with no waste counted.
void CItemNode::UpdateOnAutoCooker(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  CheckState(item.m_eNodeState, false);
  // Shared by every ending of a drag, so the drag object does not stay on screen after the item
  // has landed or gone.
  auto hideDragObject = [&item] {
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
  };
  switch (item.m_eNodeState) {
  case ITEM_NODE_DRAGGED:
    FollowPointer(pointer);
    MoveDragObject(m_current);
    break;
  case ITEM_NODE_RETURNING:
    if (!AdvanceFlight(dt)) {
      MoveDragObject({m_home.x + m_displacement.x, m_home.y + m_displacement.y});
      break;
    }
    hideDragObject();
    // The owner is told before Reset, whereas the combiner's rule clears the state and flight
    // values first.
    m_pOwner->OnItemArrived(m_iPlace);
    Reset();
    SendItemReturned();
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    break;
  case ITEM_NODE_USED:
  case ITEM_NODE_TRASHED:
    hideDragObject();
    m_pOwner->OnItemUsed(m_iPlace);
    Reset();
    break;
  default:
    break;
  }
}

} // namespace Ovenfly
