/*
 * Supplies the cap-height fallback and the default answers of both font features, which report no
 * glyphs, no outlines and no kerning.
 */
#include "ZarN/TextView/IFont.h"

#include "ZarN/ZFatal.h"

namespace Zarn::Font {

void SetCapsWithoutX(FontMetrics& metrics, unsigned pixelSize)
{
  // Pixel size 16 with ascent 20 gives a cap top of 16; with ascent 12 it gives 12.
  metrics.capBottom = 0;
  // Compared as unsigned: a negative ascent counts as very large.
  metrics.capTop = int32_t(pixelSize < unsigned(metrics.ascent) ? pixelSize : unsigned(metrics.ascent));
}

void IBasicFont::SetSize(unsigned) { ZARN_FATAL("Not implemented"); }
int IBasicFont::GetGlyphIndex(unsigned) { return -1; }
bool IBasicFont::SupportsOutline() { return false; }
bool IBasicFont::RenderGlyph(int, GlyphBitmap&) { return false; }
bool IBasicFont::RenderGlyphOutline(int, GlyphBitmap&, int) { return false; }
void IBasicFont::GetMetrics(FontMetrics&) {}
std::pair<int, int> IBasicFont::GetKerning(int, int) { return {0, 0}; }

int ISpriteFont::GetGlyphIndex(unsigned) { return -1; }
bool ISpriteFont::GetGlyphSprite(int, unsigned, GlyphSprite&) { return false; }
void ISpriteFont::GetMetrics(FontMetrics&, unsigned) {}

} // namespace Zarn::Font
