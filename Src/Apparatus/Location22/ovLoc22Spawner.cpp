/*
 * Lets CSpawner handle the tap and then adjusts only a drag it has just started, by the offset
 * RegisterSpineEvents read earlier.
 */
#include "Src/Apparatus/Location22/ovLoc22Spawner.h"

#include "Src/Apparatus/ovCursorOffsetAdjustment.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {

void CLoc22Spawner::RegisterSpineEvents()
{
  CSpawner::RegisterSpineEvents();
  m_vCursorAdjust = ReadCursorOffsetAdjustment(GetLocationNr(), GetName());
}

int CLoc22Spawner::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  const int result = CSpawner::OnTap(point, dragSlot);
  // With no shown part to measure, the drag stays as the base left it.
  if (result == kTapDragStarted)
    if (const SItemObject* part = FirstShownPart(m_pDragNode->GetItemData(), false))
      ApplyDragCursorOffset(*m_pDragNode, *part, m_vCursorAdjust);
  return result;
}

} // namespace Ovenfly
