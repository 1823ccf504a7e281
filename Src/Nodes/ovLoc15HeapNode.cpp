/*
 * Runs the carried portion's state, borrowing the heap rule for dragging and flying home but
 * ending used and thrown-away portions itself. Those two endings therefore skip the heap rule's
 * OnPortionGone, its automatic restart and its waste count.
 */
#include "Src/Nodes/ovLoc15HeapNode.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusNames.h"
#include "Src/Game/ovItemData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CLoc15HeapNode::Update(const Vector2& pointer, float dt)
{
  CItemData& item = *m_pItemData;
  auto hideDragObject = [&item] {
    if (item.m_pSecondVisual)
      item.m_pSecondVisual->SetVisible(false);
  };
  switch (item.m_eNodeState) {
  case ITEM_NODE_IDLE:
    break;
  case ITEM_NODE_DRAGGED:
  case ITEM_NODE_RETURNING:
    UpdateOnHeap(pointer, dt);
    break;
  case ITEM_NODE_USED:
    hideDragObject();
    m_pOwner->PlaySound(APPARATUS_SOUND_OBJ_DROPED, true);
    Reset();
    break;
  case ITEM_NODE_TRASHED:
    hideDragObject();
    if (auto* heap = dynamic_cast<IHeapPortions*>(m_pOwner))
      heap->RefreshIngredientParts(true);
    Reset();
    break;
  default:
    // Placed and working have no case here; an item in such a state ends up at this fatal report.
    ZARN_FATAL("BAD EItemNodeState");
  }
}

} // namespace Ovenfly
