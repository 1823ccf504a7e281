#pragma once
#include "ZarN/TextView/IFont.h"
#include "ZarN/VectorFontData.h"

namespace Zarn::Font {

// The text view's vector font: glyphs of a "VEFO" file rasterised at the
// size last set. Glyph indices are code points.
class ZarnVectorFont : public IFont, public IBasicFont {
public:
  explicit ZarnVectorFont(const char* path);

  void SetSize(unsigned pixelSize) override { m_size = pixelSize; }
  int GetGlyphIndex(unsigned codePoint) override;
  // False for a glyph the data lacks or cannot draw.
  bool RenderGlyph(int glyphIndex, GlyphBitmap& bitmap) override;
  void GetMetrics(FontMetrics& metrics) override;
  std::pair<int, int> GetKerning(int first, int second) override;

  VectorFontData& Data() { return m_data; }

private:
  VectorFontData m_data;
  unsigned m_size = 0;
};

} // namespace Zarn::Font
