/*
 * Screens taps for a heap before CHeap handles them, then shifts a drag that has just started by
 * the cursor adjustment RegisterSpineEvents read earlier.
 */
#include "Src/Apparatus/Location22/ovLoc22Heap.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Game/ovItemData.h"

namespace Ovenfly {

void CLoc22Heap::RegisterSpineEvents()
{
  CHeap::RegisterSpineEvents();
  m_vCursorAdjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
}

int CLoc22Heap::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // The filter needs both a click action and a target; with either missing, the tap goes straight
  // on to CHeap, whatever the kind.
  if (m_bClickAction && m_pcTarget) {
    const auto kind = EApparatusKind(m_pcTarget->m_iKind);
    if (kind != EApparatusKind::Combiner && kind != EApparatusKind::Cooker && kind != EApparatusKind::Blower &&
        kind != EApparatusKind::Blender)
      return kTapNotHandled;
  }
  const int result = CHeap::OnTap(point, dragSlot);
  // The lift follows the picture's "Size", whatever it is scaled by.
  if (result == kTapDragStarted)
    if (const Ulmara::Layout::IObject* shown = m_pDragNode->GetItemData().m_pSecondVisual)
      ApplyDragCursorOffsetAt(*m_pDragNode, shown->GetBaseSize().y, shown->GetPivotOffset(), m_vCursorAdjust);
  return result;
}

} // namespace Ovenfly
