/*
 * Implements two fonts with fixed answers: one renders glyph bitmaps, the other returns rectangles
 * on a texture. Glyph indices equal code points and the pixel size changes nothing, so layouts can
 * be computed by hand, while the calls that BasicFont records show a test what was asked of it.
 */
#include "Tests/Zarn/TextView/TextTestFonts.h"

namespace TextTest {

using namespace Zarn::Font;

FontMetrics TestMetrics() { return FontMetrics{16, -2, 12, 0, 20, 0, 0}; }

BasicFont::BasicFont() { Zarn::RegisterClass<BasicFont, IBasicFont>(this); }

void BasicFont::SetSize(unsigned pixelSize) { sizes.push_back(pixelSize); }

int BasicFont::GetGlyphIndex(unsigned codePoint) { return missing.count(codePoint) ? -1 : int(codePoint); }

bool BasicFont::RenderGlyph(int glyphIndex, GlyphBitmap& bitmap)
{
  if (unrenderable.count(glyphIndex))
    return false;
  const auto box = boxes.count(glyphIndex) ? boxes[glyphIndex] : std::make_pair(6, 8);
  // A space succeeds with an empty bitmap and still advances by 5, whereas an unrenderable glyph
  // fails.
  bitmap.width = glyphIndex == ' ' ? 0 : box.first;
  bitmap.height = glyphIndex == ' ' ? 0 : box.second;
  bitmap.pixels.assign(size_t(bitmap.width) * size_t(bitmap.height), ink);
  bitmap.left = 1;
  // Top equals height, so a box of whatever size stands on the baseline.
  bitmap.top = bitmap.height;
  bitmap.advance = glyphIndex == ' ' ? 5 : 10;
  return true;
}

// A box one pixel larger all round.
bool BasicFont::RenderGlyphOutline(int glyphIndex, GlyphBitmap& bitmap, int outlineWidth)
{
  if (!RenderGlyph(glyphIndex, bitmap))
    return false;
  // With an outline of 1 the 6 x 8 box becomes 8 x 10, left goes from 1 to 0 and top from 8 to 9,
  // which keeps the centre in place. The advance stays as it was.
  bitmap.width += 2 * outlineWidth;
  bitmap.height += 2 * outlineWidth;
  bitmap.pixels.assign(size_t(bitmap.width) * size_t(bitmap.height), 128);
  bitmap.left -= outlineWidth;
  bitmap.top += outlineWidth;
  return true;
}

void BasicFont::GetMetrics(FontMetrics& metrics)
{
  ++metricsCalls;
  metrics = TestMetrics();
}

std::pair<int, int> BasicFont::GetKerning(int first, int second)
{
  // Recorded even if the pair has no kerning, so tests see which pairs were asked for.
  kerned.emplace_back(first, second);
  const auto found = kerning.find({first, second});
  return {found == kerning.end() ? 0 : found->second, 0};
}

SpriteFont::SpriteFont() { Zarn::RegisterClass<SpriteFont, ISpriteFont>(this); }

int SpriteFont::GetGlyphIndex(unsigned codePoint) { return missing.count(codePoint) ? -1 : int(codePoint); }

bool SpriteFont::GetGlyphSprite(int glyphIndex, unsigned, GlyphSprite& sprite)
{
  sprite.texture = texture;
  sprite.advance = glyphIndex == ' ' ? 4 : advance;
  sprite.xOffset = 0;
  sprite.top = 9;
  sprite.width = 7;
  sprite.height = 9;
  sprite.u0 = 0.25f;
  sprite.v0 = 0.5f;
  sprite.du = 0.125f;
  sprite.dv = 0.25f;
  return true;
}

void SpriteFont::GetMetrics(FontMetrics& metrics, unsigned) { metrics = TestMetrics(); }

} // namespace TextTest
