/*
 * Unpacks one 4×4 block into sixteen 32-bit texels, red in the lowest byte and alpha in the
 * highest. BC1 blocks are 8 bytes; BC2 and BC3 blocks are 16, alpha first and colours after.
 * DecodeColors writes whole texels, so it must run before SetAlpha replaces their top byte.
 */
#include "Platform/Gfx/Dxt.h"

namespace Platform::Gfx {
namespace {

struct Rgb {
  uint32_t r, g, b;
};

// Top bits are repeated below so that full scale stays full: 31 becomes 255, and 16 becomes 132.
Rgb Expand565(uint16_t c)
{
  const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
  return r | (g << 8) | (b << 16) | (a << 24);
}

// Rounded weighted mean of two values: (wa·a + wb·b) / (wa + wb).
uint32_t Mix(uint32_t a, uint32_t wa, uint32_t b, uint32_t wb)
{
  // Half the total rounds to nearest: 255 and 0 weighted 2 to 1 give 511 / 3 = 170.
  const uint32_t total = wa + wb;
  return (a * wa + b * wb + total / 2) / total;
}

// The colour half shared by all three formats. Only BC1 has the three-colour
// mode with a transparent fourth entry.
void DecodeColors(const uint8_t* block, bool allowThreeColor, uint32_t texels[16])
{
  const uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
  const uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
  const Rgb a = Expand565(c0), b = Expand565(c1);
  uint32_t palette[4];
  palette[0] = Pack(a.r, a.g, a.b, 255);
  palette[1] = Pack(b.r, b.g, b.b, 255);
  // The order of the endpoints selects the mode; equal ones give BC1 three colours.
  if (c0 > c1 || !allowThreeColor) {
    palette[2] = Pack(Mix(a.r, 2, b.r, 1), Mix(a.g, 2, b.g, 1), Mix(a.b, 2, b.b, 1), 255);
    palette[3] = Pack(Mix(a.r, 1, b.r, 2), Mix(a.g, 1, b.g, 2), Mix(a.b, 1, b.b, 2), 255);
  } else {
    palette[2] = Pack(Mix(a.r, 1, b.r, 1), Mix(a.g, 1, b.g, 1), Mix(a.b, 1, b.b, 1), 255);
    palette[3] = 0;
  }
  const uint32_t indices = block[4] | (block[5] << 8) | (block[6] << 16) | (static_cast<uint32_t>(block[7]) << 24);
  for (int i = 0; i < 16; ++i)
    texels[i] = palette[(indices >> (2 * i)) & 3];
}

void SetAlpha(uint32_t& texel, uint32_t alpha)
{
  texel = (texel & 0x00FFFFFFu) | (alpha << 24);
}

} // namespace

void DecodeBC1Block(const uint8_t* block, uint32_t texels[16])
{
  DecodeColors(block, true, texels);
}

void DecodeBC2Block(const uint8_t* block, uint32_t texels[16])
{
  DecodeColors(block + 8, false, texels);
  for (int i = 0; i < 16; ++i) {
    // Low nibble first: texel 5 takes the high half of byte 2.
    const uint32_t a4 = (block[i / 2] >> ((i & 1) * 4)) & 15;
    SetAlpha(texels[i], a4 * 17);
  }
}

void DecodeBC3Block(const uint8_t* block, uint32_t texels[16])
{
  DecodeColors(block + 8, false, texels);
  const uint32_t a0 = block[0], a1 = block[1];
  uint32_t alpha[8] = {a0, a1};
  // Six blends between the endpoints, or four plus fixed 0 and 255. With 70 and 0, entry 2 is 423
  // / 7 = 60.
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i)
      alpha[i + 1] = Mix(a0, 7 - i, a1, i);
  } else {
    for (uint32_t i = 1; i < 5; ++i)
      alpha[i + 1] = Mix(a0, 5 - i, a1, i);
    alpha[6] = 0;
    alpha[7] = 255;
  }
  // Indices straddle bytes (texel 2 uses bits 6 to 8), so all 48 bits are joined first.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i)
    bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i)
    SetAlpha(texels[i], alpha[(bits >> (3 * i)) & 7]);
}

} // namespace Platform::Gfx
