#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {

Vector2 CLoc17CookerCombiner::DropPoint(const Vector2& point, CApparatusNode& carried) const
{
  Vector2 at = CAutoCookerCombiner::DropPoint(point, carried);
  const CItemData& item = carried.GetItemData();
  if (!item.m_objects.empty() && item.m_objects.front()->object) {
    const Vector2 pivot = item.m_objects.front()->object->GetPivotOffset();
    at = {at.x + pivot.x, at.y + pivot.y};
  }
  return at;
}

} // namespace Ovenfly
