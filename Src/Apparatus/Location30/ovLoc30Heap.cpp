/*
 * Catches the layout object tagged "SelectionZone" as the heap's touch shape, still hands it to
 * the base, and answers hit tests from it until unbinding clears it.
 */
#include "Src/Apparatus/Location30/ovLoc30Heap.h"

#include <cstring>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

bool CLoc30Heap::BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen)
{
  if (std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") == 0)
    m_pSelectionZone = object;
  return CHeap::BindLayoutObject(object, kitchen);
}

bool CLoc30Heap::HitTest(const Vector2& point) const
{
  // An object of another type casts to null and is not hit.
  const auto* zone = dynamic_cast<const Ulmara::Layout::CDummyObject*>(m_pSelectionZone);
  return zone && zone->ContainsPoint(point);
}

void CLoc30Heap::UnbindLayout()
{
  m_pSelectionZone = nullptr;
  CHeap::UnbindLayout();
}

} // namespace Ovenfly
