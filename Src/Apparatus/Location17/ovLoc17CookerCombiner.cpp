/*
 * Passes the base class's drop point through PivotPoint, together with the carried item's data.
 */
#include "Src/Apparatus/Location17/ovLoc17CookerCombiner.h"

#include "Src/Apparatus/ovApparatusLayout.h"

namespace Ovenfly {

Vector2 CLoc17CookerCombiner::DropPoint(const Vector2& point, CApparatusNode& carried) const
{
  return PivotPoint(CAutoCookerCombiner::DropPoint(point, carried), carried.GetItemData());
}

} // namespace Ovenfly
