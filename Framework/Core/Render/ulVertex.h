#pragma once
#include <cstdint>

#include "ZarN/ZMath.h"

namespace Ulmara {

// The one vertex format of framework drawing (24 bytes): position, colour
// bytes R, G, B, A in memory order, texture coordinates.
struct SVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};
static_assert(sizeof(SVertex) == 24, "the vertex layout is 24 bytes");

inline SVertex MakeVertex(const Zarn::V2& position, uint32_t color, const Zarn::V2& uv)
{
  return SVertex{position.x, position.y, 0.0f, color, uv.x, uv.y};
}

} // namespace Ulmara
