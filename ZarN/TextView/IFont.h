#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ZarN/TextView/Interface.h"

namespace Zarn::VideoMemory {
class CTexture;
}

// The text view's fonts. The layout sees only IFont and asks it for one of
// two features: IBasicFont rasterises glyphs into the glyph cache, ISpriteFont
// hands out ready-made rectangles of one texture.
namespace Zarn::Font {

// One 8-bit coverage bitmap; left and top place its first column and row
// relative to the pen (top positive upwards).
struct GlyphBitmap {
  int32_t left = 0;
  int32_t top = 0;
  int32_t advance = 0;
  int32_t reserved = 0;
  std::vector<uint8_t> pixels; // width x height, rows top to bottom
  int32_t width = 0;
  int32_t height = 0;
};

// A glyph's rectangle of its texture, scaled to a pixel size.
struct GlyphSprite {
  float u0 = 0, v0 = 0, du = 0, dv = 0;
  VideoMemory::CTexture* texture = nullptr; // not owned
  int32_t advance = 0;
  float xOffset = 0;
  float top = 0; // positive upwards
  float width = 0, height = 0;
};

struct FontMetrics {
  int32_t ascent = 0;
  int32_t descent = 0; // zero or negative
  int32_t capTop = 0;
  int32_t capBottom = 0;
  int32_t lineHeight = 0; // ascent - descent + 2
  int32_t bandPosition = 0;
  int32_t bandThickness = 0;
};

// Fills the cap metrics for a font without an "X": the band is as high as
// the size allows.
void SetCapsWithoutX(FontMetrics& metrics, unsigned pixelSize);

class IFont : public Interface {};

class IBasicFont : public Feature {
public:
  // Every font overrides it; the default is fatal.
  virtual void SetSize(unsigned pixelSize);
  // -1 when the font has no glyph for the code point.
  virtual int GetGlyphIndex(unsigned codePoint);
  virtual bool SupportsOutline();
  // False for a glyph it cannot render; a glyph too large for the glyph
  // cache's atlas is refused with its width and height set and no pixels.
  virtual bool RenderGlyph(int glyphIndex, GlyphBitmap& bitmap);
  virtual bool RenderGlyphOutline(int glyphIndex, GlyphBitmap& bitmap, int outlineWidth);
  virtual void GetMetrics(FontMetrics& metrics);
  // The pen adjustment (x, y) between two consecutive glyphs.
  virtual std::pair<int, int> GetKerning(int first, int second);
};

class ISpriteFont : public Feature {
public:
  virtual int GetGlyphIndex(unsigned codePoint);
  virtual bool GetGlyphSprite(int glyphIndex, unsigned pixelSize, GlyphSprite& sprite);
  virtual void GetMetrics(FontMetrics& metrics, unsigned pixelSize);
};

} // namespace Zarn::Font
