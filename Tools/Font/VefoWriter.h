#pragma once
#include <cstdint>
#include <vector>

namespace Tools {

// One glyph of a "VEFO" vector font. The box (left, top, width, height) and
// the advance are in em units, y up; points are 0..32767 across the box.
// Commands: 0 starts a contour (1 point), 1 a line (1 point), 2 a quadratic
// curve (control, end), 3 a cubic curve (two controls, end). Contours are not
// closed for you: repeat the first point to close one.
struct SVefoGlyph {
  uint32_t code = 0; // up to U+FFFF
  float left = 0, top = 0, width = 0, height = 0, advance = 0;
  std::vector<uint8_t> commands;
  std::vector<int16_t> points; // x, y pairs
};

struct SVefoKerning {
  uint32_t first = 0, second = 0; // code points
  float adjustment = 0;           // em units
};

struct SVefoFont {
  std::vector<SVefoGlyph> glyphs;
  std::vector<SVefoKerning> kerning; // pairs of codes the font has
  float fontBox[4] = {0, -0.25f, 1, 1}; // x min, descent, x max, ascent (em)
};

// The decompressed body: glyphs sorted by code, kerning by glyph numbers.
// Throws std::invalid_argument for a code above U+FFFF, a repeated code or a
// kerning pair naming a code the font lacks.
std::vector<uint8_t> MakeVefoBody(const SVefoFont& font);
// Magic, version and the body as one Zstandard frame; recordSize false
// leaves the content size out of the frame header (a broken file).
std::vector<uint8_t> WrapVefo(const std::vector<uint8_t>& body, uint16_t version = 0x102, bool recordSize = true);
inline std::vector<uint8_t> MakeVefo(const SVefoFont& font) { return WrapVefo(MakeVefoBody(font)); }

} // namespace Tools
