/*
 * Turns layout objects into four-cornered tap zones and tests points against them; a hit in one
 * zone is enough, and an empty list contains no point.
 */
#include "Src/Apparatus/Location25/ovLoc25Zones.h"

#include <algorithm>

#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

void AddZone(Loc25Zones& zones, const Ulmara::Layout::IObject& object)
{
  Loc25Quad quad;
  GetSelectionQuad(object, quad.data());
  zones.push_back(quad);
}

bool ZonesContain(const Loc25Zones& zones, const Ulmara::Vector2& point)
{
  return std::any_of(zones.begin(), zones.end(), [&point](const Loc25Quad& quad) { return IsPointInQuad(point, quad.data()); });
}

} // namespace Ovenfly
