#pragma once
#include <cstdint>

#include "ZarN/SimpleGeometry.h"
#include "ZarN/ZMath.h"

namespace Ulmara {

// The one vertex format of framework drawing (24 bytes): position, colour
// bytes R, G, B, A, texture coordinates; the engine's simple-geometry vertex.
using SVertex = Zarn::SimpleGeometry::SVertex;

// Packed colours hold the bytes R, G, B, A from the lowest byte up.
inline SVertex MakeVertex(const Zarn::V2& position, uint32_t color, const Zarn::V2& uv)
{
  return SVertex{position.x, position.y, 0.0f,   uint8_t(color),       uint8_t(color >> 8),
                 uint8_t(color >> 16),       uint8_t(color >> 24), uv.x, uv.y};
}

} // namespace Ulmara
