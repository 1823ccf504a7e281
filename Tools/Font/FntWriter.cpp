/*
 * Serialises a font into the bytes of a ".fnt" file, where the version decides which header fields
 * exist, how glyph numbers are stored and whether the sheet is compressed. It also turns the
 * sheet's coverage into a picture.
 */
#include "Tools/Font/FntWriter.h"

#include "Tools/ByteOut.h"

#include <stdexcept>

namespace Tools {

std::vector<uint8_t> MakeFnt(const SFntFile& font)
{
  const uint16_t version = font.version;
  // Without stored codes a glyph is known by its position, and no count is written, so the number
  // must be exact.
  if (version < 0x200 && font.glyphs.size() != 224)
    throw std::invalid_argument("fonts before version 0x200 hold 224 glyphs");
  ByteOut out;
  out.U32(0);
  out.U16(version);
  if (version >= 0x102)
    out.U16(font.lineHeight);
  if (version >= 0x202)
    out.U32(font.noSheet ? 1 : 0);
  if (version >= 0x200)
    out.U32(uint32_t(font.glyphs.size()));
  for (const SFntGlyph& g : font.glyphs) {
    if (version >= 0x200)
      out.U32(g.code);
    if (version >= 0x201) {
      for (float value : {g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.advance})
        out.F32(value);
    } else if (version >= 0x101) {
      // Through int first, because converting a negative float straight to an unsigned type is
      // undefined: -4 becomes 0xFFFC.
      for (float value : {g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.advance})
        out.U16(uint16_t(int(value)));
    } else {
      out.U16(uint16_t(g.x));
      out.U16(uint16_t(g.y));
      for (float value : {g.width, g.height, g.xOffset, g.yOffset, g.advance})
        out.U8(uint8_t(int(value)));
    }
  }
  out.U16(uint16_t(font.sheetWidth));
  out.U16(uint16_t(font.sheetHeight));
  if (version >= 0x202 && font.noSheet)
    return std::move(out.Get());

  const size_t pixels = size_t(font.sheetWidth) * font.sheetHeight;
  if (font.coverage.size() != pixels)
    throw std::invalid_argument("the coverage does not match the sheet size");
  std::vector<uint8_t> packed(pixels / 2);
  // Two pixels a byte, the left one in the low half: 3 and 12 give 0xC3.
  for (size_t i = 0; i < packed.size(); ++i)
    packed[i] = uint8_t((font.coverage[2 * i] & 15) | (font.coverage[2 * i + 1] & 15) << 4);
  if (version >= 0x202)
    out.Bytes(Deflate(packed.data(), packed.size()));
  else
    out.Bytes(packed);
  return std::move(out.Get());
}

SImage CoverageImage(const SFntFile& font)
{
  SImage image(font.sheetWidth, font.sheetHeight);
  for (size_t i = 0; i < font.coverage.size() && i * 4 < image.rgba.size(); ++i) {
    uint8_t* p = image.rgba.data() + i * 4;
    p[0] = p[1] = p[2] = 255;
    // Step 15 becomes 255 and step 7 becomes 119.
    p[3] = uint8_t((font.coverage[i] & 15) * 17);
  }
  return image;
}

} // namespace Tools
