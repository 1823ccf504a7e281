/*
 * Shifts the pointer by a dragged waffle's pivot before the base combiner sees a move or a
 * release; both go through WafflePoint, so hovering and dropping are judged at the same spot.
 */
#include "Src/Apparatus/Location15/ovLoc15Combiner.h"

#include <cstring>

#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovItemData.h"

namespace Ovenfly {

Vector2 CLoc15Combiner::WafflePoint(const Vector2& point, IItemNode* dragged)
{
  if (!dragged)
    return point;
  const CItemData& item = dragged->GetItemData();
  // A missing output gets an empty name, which matches neither waffle, so the point comes back
  // unchanged.
  const char* name = item.m_pOutputItem ? item.m_pOutputItem->GetName() : "";
  if (item.m_eNodeState != ITEM_NODE_DRAGGED ||
      (std::strcmp(name, "SquareWaffle") != 0 && std::strcmp(name, "RoundWaffle") != 0))
    return point;
  return PivotPoint(point, item);
}

bool CLoc15Combiner::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  return CCombiner::OnPointerMove(WafflePoint(point, dragged), dragged);
}

bool CLoc15Combiner::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  return CCombiner::OnPointerUp(WafflePoint(point, dragged), dragged);
}

} // namespace Ovenfly
