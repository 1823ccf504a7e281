/*
 * Turns layout parts into quads, tests points against them and finds the middle of the largest.
 */
#include "Src/Apparatus/Location15/ovLoc15TapZones.h"

#include <cmath>

#include "Src/Game/ovGeometry.h"

namespace Ovenfly {

using Ulmara::Vector2;

TapZone MakeTapZone(const Ulmara::Layout::IObject& part)
{
  TapZone zone;
  GetSelectionQuad(part, zone.data());
  return zone;
}

bool IsInTapZone(const Vector2& point, const TapZone& zone) { return IsPointInQuad(point, zone.data()); }

Vector2 LargestTapZoneCenter(const std::vector<const TapZone*>& zones)
{
  const TapZone* largest = nullptr;
  // Starting below zero lets even a zone of no size win, and the strict comparison keeps the first
  // of equals. Corners (0, 0) and (30, 40) give a diagonal of 50 and the centre (15, 20).
  float longest = -1.0f;
  for (const TapZone* zone : zones) {
    const float diagonal = std::hypot((*zone)[2].x - (*zone)[0].x, (*zone)[2].y - (*zone)[0].y);
    if (diagonal > longest) {
      longest = diagonal;
      largest = zone;
    }
  }
  if (!largest)
    return {0.0f, 0.0f};
  return {((*largest)[0].x + (*largest)[2].x) * 0.5f, ((*largest)[0].y + (*largest)[2].y) * 0.5f};
}

} // namespace Ovenfly
