#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// One vector font read from a "VEFO" file: code map, kerning pairs and glyph
// outlines (lines, quadratic and cubic curves over 16-bit points), used in
// place in the one decompressed block. Look-ups remember their last answer
// per slot, so one object belongs to one thread at a time.
namespace Zarn::Font {

class VectorFontData {
public:
  static constexpr uint32_t kMagic = 0x4F464556; // "VEFO"
  static constexpr uint16_t kVersion = 0x102;
  // The rasteriser's fixed buffers; a glyph that needs more is not drawn.
  static constexpr int kMaxPoints = 1024;
  static constexpr int kMaxContours = 255;
  static constexpr int kMaxCrossings = 256;

  struct CodeMapEntry {
    uint16_t codePoint;
    uint16_t glyph;
  };
  struct KerningEntry {
    uint32_t key; // first glyph + second glyph * 65536
    float adjustment; // em units
  };
  // Positions in em units; width and height are stored divided by 32767.
  struct GlyphRecord {
    float left, top, width, height, advance;
    uint32_t commandsEnd, pointsEnd; // running totals over the glyphs
  };
  struct Point {
    int16_t x, y; // 0..32767 in the glyph's box, y up
  };

  enum Command : uint8_t { kMoveTo = 0, kLineTo = 1, kQuadTo = 2, kCubicTo = 3 };

  VectorFontData();
  ~VectorFontData();
  VectorFontData(const VectorFontData&) = delete;
  VectorFontData& operator=(const VectorFontData&) = delete;

  // Reads and decompresses the file; a missing or broken file is fatal.
  VectorFontData& Load(const char* path);

  // The glyph number, or -1.
  int32_t FindGlyph(uint32_t codePoint);
  // Null when the pair has no kerning.
  const KerningEntry* FindKerning(uint32_t first, uint32_t second);
  // Null for a number beyond the records.
  const GlyphRecord* Glyph(int32_t glyph) const;

  // The bitmap RasteriseGlyph fills at that scale: ceil(stored size x 32767
  // x scale + 1) on each axis.
  static int BitmapSide(float storedSize, float scale);
  // Draws the coverage of the glyph (4 x 4 samples a pixel) into rows pitch
  // bytes apart; the caller sizes the buffer by BitmapSide. False, with the
  // buffer cleared, for a glyph beyond the fixed buffers or whose commands
  // run past its points.
  bool RasteriseGlyph(float scale, int32_t glyph, uint8_t* buffer, int32_t pitch);

  float fontBox[4] = {}; // [1] descent, [3] ascent, em units
  float Descent() const { return fontBox[1]; }
  float Ascent() const { return fontBox[3]; }

private:
  void ParseBody(const char* path);

  std::unique_ptr<uint8_t[]> m_body;
  size_t m_bodySize = 0;
  uint32_t m_nCodes = 0, m_nKernings = 0, m_nCommands = 0, m_nPoints = 0, m_nGlyphs = 0;
  const CodeMapEntry* m_codes = nullptr;
  const KerningEntry* m_kernings = nullptr;
  const uint8_t* m_commands = nullptr;
  const Point* m_points = nullptr;
  const GlyphRecord* m_glyphs = nullptr;
  int32_t m_codeCache[256];    // code-map positions by the code point's low byte
  int32_t m_kerningCache[256]; // kerning positions by (second & 15) * 16 + (first & 15)
};

} // namespace Zarn::Font
