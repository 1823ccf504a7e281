#pragma once
#include "Framework/Core/ulValueTypes.h"

namespace Ovenfly {

// Whether the point lies in the quad of four corners in order around it.
// The quad is split along the diagonal from corner 0 to corner 2 and each
// triangle (Q0, A, B) holds a point at u >= 0, v >= 0, u + v < 1: the edge
// Q0-A belongs to it, the far edge A-B does not. A quad without area holds
// nothing.
bool IsPointInQuad(const Ulmara::Vector2& point, const Ulmara::Vector2 quad[4]);

} // namespace Ovenfly
