#pragma once
#include <array>
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The separate zones a restaurant 15 machine is tapped on, each the turned
// rectangle of a "SelectionZone" part.
using TapZone = std::array<Ulmara::Vector2, 4>;

TapZone MakeTapZone(const Ulmara::Layout::IObject& part);
bool IsInTapZone(const Ulmara::Vector2& point, const TapZone& zone);
// The middle of the zone with the longest diagonal; (0, 0) without zones.
Ulmara::Vector2 LargestTapZoneCenter(const std::vector<const TapZone*>& zones);

} // namespace Ovenfly
