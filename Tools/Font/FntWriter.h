#pragma once
#include <cstdint>
#include <vector>

#include "Tools/Image/Image.h"

namespace Tools {

// One glyph of a ".fnt" file: its rectangle on the sheet, its placement
// relative to the pen and its advance, all in quarter pixels. Versions below
// 0x200 store no code (glyph i is byte 32 + i) and integers only.
struct SFntGlyph {
  uint32_t code = 0;
  float x = 0, y = 0, width = 0, height = 0;
  float xOffset = 0, yOffset = 0;
  float advance = 0;
};

struct SFntFile {
  uint16_t version = 0x202;
  uint16_t lineHeight = 0; // stored from version 0x102
  bool noSheet = false;    // version 0x202 and later: no embedded sheet
  std::vector<SFntGlyph> glyphs; // before 0x200 exactly 224
  int sheetWidth = 0, sheetHeight = 0;
  // 4-bit coverage, one value 0..15 per pixel, rows top to bottom.
  std::vector<uint8_t> coverage;
};

// The file's bytes: the sheet raw before version 0x202, zlib-compressed from
// it. Versions from 0x200 on must list glyphs grouped by the code's low byte.
std::vector<uint8_t> MakeFnt(const SFntFile& font);
// The coverage as the RGBA picture the font reader makes of it: white with
// alpha 17 per coverage step (for ".BMP" sheets beside the file).
SImage CoverageImage(const SFntFile& font);

} // namespace Tools
