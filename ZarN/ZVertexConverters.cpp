/*
 * Converts arrays of vertex elements from one format to another through a table of function
 * pointers. The converters step source and destination by separate strides and leave the bytes
 * between elements untouched. They move values with memcpy, so the addresses need no alignment.
 */
#include "ZarN/ZVertexConverters.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace Zarn::Render {

namespace {

template <size_t Bytes>
void Copy(const void* source, int sourceStride, void* destination, int destinationStride, int count)
{
  auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    std::memcpy(out, in, Bytes);
}

// Scaled, clamped, then truncated toward zero; NaN becomes the low bound.
int Quantise(float value, float scale, float bias, float low, float high)
{
  // Clamping comes before the cast because converting an out-of-range float to int is undefined.
  // The negated test also catches NaN, which fails every comparison.
  float f = value * scale + bias;
  if (!(f >= low))
    f = low;
  if (f > high)
    f = high;
  return int(f);
}

template <bool Signed>
void FloatsToBytes(const void* source, int sourceStride, void* destination, int destinationStride, int count)
{
  auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride) {
    float f[3];
    std::memcpy(f, in, sizeof f);
    // Signed, 1.0 gives 127, -1.0 gives -127 and 0.5 gives 63; unsigned, -1.0 gives 0, 0.0 gives
    // 127 and 1.0 gives 254.
    for (int c = 0; c < 3; ++c)
      out[c] = Signed ? uint8_t(int8_t(Quantise(f[c], 127.0f, 0.0f, -128.0f, 127.0f)))
                      : uint8_t(Quantise(f[c], 127.0f, 127.0f, 0.0f, 255.0f));
    out[3] = 0;
  }
}

void IntsToBytes(const void* source, int sourceStride, void* destination, int destinationStride, int count)
{
  auto* in = static_cast<const uint8_t*>(source);
  auto* out = static_cast<uint8_t*>(destination);
  for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    for (int c = 0; c < 4; ++c) {
      uint32_t value;
      std::memcpy(&value, in + 4 * c, 4);
      // Keeps the low byte without clamping, so 300 becomes 44.
      out[c] = uint8_t(value & 0xff);
    }
}

constexpr VertexConverterTable MakeTable()
{
  // Value-initialised, so pairs not set below stay null.
  VertexConverterTable table{};
  table[0][0] = Copy<4>;
  table[1][1] = Copy<8>;
  table[2][2] = Copy<12>;
  table[3][3] = Copy<16>;
  table[2][14] = FloatsToBytes<true>;
  table[2][16] = FloatsToBytes<false>;
  table[4][15] = IntsToBytes;
  table[15][15] = Copy<4>;
  table[16][16] = Copy<4>;
  return table;
}

} // namespace

constinit const VertexConverterTable VertexConverters = MakeTable();

} // namespace Zarn::Render
