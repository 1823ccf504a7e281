/*
 * Limits touches on the heap to selection zones collected from the layout. A tap then either
 * passes the drag node straight to a target cooker, when the click action is on, or starts
 * dragging a portion.
 */
#include "Src/Apparatus/Location26/ovLoc26SyrupHeap.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

bool CLoc26SyrupHeap::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  if (std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") == 0) {
    m_selectionZones.Add(*object);
    return false;
  }
  return CHeap::BindLayoutObject(object, kitchen);
}

void CLoc26SyrupHeap::UnbindLayout()
{
  m_selectionZones.m_zones.clear();
  CHeap::UnbindLayout();
}

// Zones are checked for the current upgrade level, with -1 as the place.
bool CLoc26SyrupHeap::HitTest(const Vector2& point) const
{
  return m_selectionZones.ContainsPoint(point, -1, GetUpgradeLevel());
}

int CLoc26SyrupHeap::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  if (!m_bEnabled)
    return kTapNotHandled;
  // The click action ends here either way: a missing cooker or a refused item never falls through
  // to a drag.
  if (m_bClickAction) {
    auto* cooker = m_pcTarget && m_pcTarget->m_iKind == int(EApparatusKind::Cooker) ? dynamic_cast<CCooker*>(m_pcTarget)
                                                                                      : nullptr;
    if (!cooker || !m_pDragNode || !HitTest(point))
      return kTapNotHandled;
    return cooker->ReceiveItemNode(m_pDragNode) ? kTapUsed : kTapNotHandled;
  }
  if (m_iPortions == 0 || !m_pDragNode || !HitTest(point))
    return kTapNotHandled;
  const int result = StartPortionDrag(point, dragSlot, false);
  // Carried at the pointer with a mouse as with a finger.
  m_pDragNode->m_grabOffset = {0.0f, 0.0f};
  return result;
}

} // namespace Ovenfly
