/*
 * Adapts VectorFontData to the text view's font interface at the size last given to SetSize, which
 * has to come before rendering or measuring. The glyph indices handed out are code points, so
 * RenderGlyph and GetKerning look up the record number again through FindGlyph.
 */
#include "ZarN/TextView/ZarnVectorFont.h"

#include "ZarN/TextView/LayoutSettings.h"

#include <algorithm>
#include <cmath>

namespace Zarn::Font {

ZarnVectorFont::ZarnVectorFont(const char* path)
{
  RegisterClass<ZarnVectorFont, IBasicFont>(this);
  m_data.Load(path);
}

int ZarnVectorFont::GetGlyphIndex(unsigned codePoint)
{
  return m_data.FindGlyph(codePoint) >= 0 ? int(codePoint) : -1;
}

bool ZarnVectorFont::RenderGlyph(int glyphIndex, GlyphBitmap& bitmap)
{
  // Glyph answers null for -1, so a negative index and an unmapped code point both end in the test
  // below.
  const int32_t glyph = glyphIndex < 0 ? -1 : m_data.FindGlyph(unsigned(glyphIndex));
  const VectorFontData::GlyphRecord* record = m_data.Glyph(glyph);
  if (!record)
    return false;
  const float s = float(m_size);
  bitmap.width = VectorFontData::BitmapSide(record->width, s);
  bitmap.height = VectorFontData::BitmapSide(record->height, s);
  // A glyph the sheet cannot hold is refused before its bitmap is made.
  if (bitmap.width > int(Text::kMaxGlyphPixels) || bitmap.height > int(Text::kMaxGlyphPixels))
    return false;
  bitmap.pixels.assign(size_t(bitmap.width) * size_t(bitmap.height), 0);
  // The pitch equals the width because the pixels were just sized without padding. On failure the
  // sizes are already written, so the caller must go by the result.
  if (!m_data.RasteriseGlyph(s, glyph, bitmap.pixels.data(), bitmap.width))
    return false;
  bitmap.advance = int32_t(record->advance * s);
  bitmap.reserved = 0;
  // Floor and ceil match the subpixel shift RasteriseGlyph gives the outline; other rounding would
  // move the drawn glyph off its place.
  bitmap.left = int32_t(std::floor(record->left * s));
  bitmap.top = int32_t(std::ceil(record->top * s));
  return true;
}

void ZarnVectorFont::GetMetrics(FontMetrics& metrics)
{
  const float s = float(m_size);
  metrics.ascent = int32_t(std::ceil(m_data.Ascent() * s));
  metrics.descent = int32_t(std::floor(m_data.Descent() * s));
  metrics.lineHeight = metrics.ascent - metrics.descent + 2;
  const VectorFontData::GlyphRecord* x = m_data.Glyph(m_data.FindGlyph('X'));
  if (x) {
    metrics.capTop = int32_t(std::ceil(x->top * s));
    metrics.capBottom = metrics.capTop - VectorFontData::BitmapSide(x->height, s);
  } else {
    SetCapsWithoutX(metrics, m_size);
  }
  metrics.bandPosition = metrics.bandThickness = 0;
}

std::pair<int, int> ZarnVectorFont::GetKerning(int first, int second)
{
  const int32_t a = first < 0 ? -1 : m_data.FindGlyph(unsigned(first));
  const int32_t b = second < 0 ? -1 : m_data.FindGlyph(unsigned(second));
  if (a < 0 || b < 0)
    return {0, 0};
  const VectorFontData::KerningEntry* entry = m_data.FindKerning(uint32_t(a), uint32_t(b));
  // Truncated toward zero after adding a half, as the layout expects.
  if (!entry)
    return {0, 0};
  // A damaged file's adjustment may be any float; out of range it saturates.
  const float pixels = entry->adjustment * float(m_size) + 0.5f;
  // NaN is unequal to itself; clamp would let it through to the cast.
  if (!(pixels == pixels))
    return {0, 0};
  // The bounds are the floats of largest magnitude below 2^31, so the cast fits int.
  return {int(std::clamp(pixels, -2147483520.0f, 2147483520.0f)), 0};
}

} // namespace Zarn::Font
