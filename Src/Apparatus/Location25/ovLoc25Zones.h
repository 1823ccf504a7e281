#pragma once
#include <array>
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The tap zones of restaurant 25's appliances: each a layout object's
// rotated rectangle.
using Loc25Quad = std::array<Ulmara::Vector2, 4>;
using Loc25Zones = std::vector<Loc25Quad>;

void AddZone(Loc25Zones& zones, const Ulmara::Layout::IObject& object);
bool ZonesContain(const Loc25Zones& zones, const Ulmara::Vector2& point);

} // namespace Ovenfly
