#pragma once
#include "Platform/Gfx/GfxTypes.h"

#include <array>
#include <cstdint>

// Conversions between 8-bit unsigned-normalised bytes and floats, shared by
// sampling and blending so that both agree to the bit.
namespace Platform::Gfx {

// A byte b stands for b × kInv255 everywhere (a multiplication, so that span
// loops vectorise; it may differ from b / 255 in the last bit).
inline constexpr float kInv255 = 1.0f / 255.0f;

inline constexpr std::array<float, 256> kUnormToFloat = [] {
  std::array<float, 256> table{};
  for (int i = 0; i < 256; ++i)
    table[static_cast<size_t>(i)] = static_cast<float>(i) * kInv255;
  return table;
}();

inline float Clamp01(float v)
{
  v = v > 0.0f ? v : 0.0f; // NaN becomes 0
  return v < 1.0f ? v : 1.0f;
}

// Clamps to [0, 1] and rounds to the nearest byte. NaN gives 0.
inline uint32_t FloatToUnorm(float v)
{
  return static_cast<uint32_t>(static_cast<int>(Clamp01(v) * 255.0f + 0.5f));
}

inline uint32_t PackTexel(const Float4& c)
{
  return FloatToUnorm(c.r) | (FloatToUnorm(c.g) << 8) | (FloatToUnorm(c.b) << 16) | (FloatToUnorm(c.a) << 24);
}

// Depth in [0, 1] as the 24 bits of a D24 texel, rounded to nearest.
inline uint32_t DepthToUnorm24(float z)
{
  const double d = z > 0.0f ? (z < 1.0f ? z : 1.0) : 0.0;
  return static_cast<uint32_t>(static_cast<int32_t>(d * 16777215.0 + 0.5)); // the signed conversion vectorises
}

} // namespace Platform::Gfx
