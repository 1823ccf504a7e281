#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZarN/TextView/IFont.h"

// Fonts for the layout and render tests, with every answer in the test's
// hands. Glyph indices are code points.
namespace TextTest {

// Metrics of both: ascent 16, descent -2, cap 12 above the baseline, lines
// 20 high.
Zarn::Font::FontMetrics TestMetrics();

// Glyphs are solid boxes of `ink` 6 wide and 8 high standing on the
// baseline one pixel right of the pen; advance 10, a space 5.
class BasicFont : public Zarn::Font::IFont, public Zarn::Font::IBasicFont {
public:
  BasicFont();

  void SetSize(unsigned pixelSize) override;
  int GetGlyphIndex(unsigned codePoint) override;
  bool SupportsOutline() override { return outlines; }
  bool RenderGlyph(int glyphIndex, Zarn::Font::GlyphBitmap& bitmap) override;
  bool RenderGlyphOutline(int glyphIndex, Zarn::Font::GlyphBitmap& bitmap, int outlineWidth) override;
  void GetMetrics(Zarn::Font::FontMetrics& metrics) override;
  std::pair<int, int> GetKerning(int first, int second) override;

  std::set<unsigned> missing{0xFFFD}; // code points without a glyph
  std::set<int> unrenderable;         // glyphs RenderGlyph refuses
  std::map<int, std::pair<int, int>> boxes; // glyph -> (width, height), else 6 x 8
  std::map<std::pair<int, int>, int> kerning;
  bool outlines = false;
  uint8_t ink = 255;

  std::vector<unsigned> sizes; // every SetSize
  int metricsCalls = 0;
  std::vector<std::pair<int, int>> kerned; // every GetKerning
};

// Glyphs of advance 8 on a texture of its own, rectangles 7 wide and 9 high
// whose top is 9 above the baseline; a space advances 4.
class SpriteFont : public Zarn::Font::IFont, public Zarn::Font::ISpriteFont {
public:
  SpriteFont();

  int GetGlyphIndex(unsigned codePoint) override;
  bool GetGlyphSprite(int glyphIndex, unsigned pixelSize, Zarn::Font::GlyphSprite& sprite) override;
  void GetMetrics(Zarn::Font::FontMetrics& metrics, unsigned pixelSize) override;

  std::set<unsigned> missing;
  Zarn::VideoMemory::CTexture* texture = nullptr;
  int advance = 8;
};

} // namespace TextTest
