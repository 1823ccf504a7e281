/*
 * Reads a font file into glyph records and a code map, and scales them to the requested pixel
 * size. The constructor loads everything and settles the nominal size; sprites and metrics are
 * stored values times pixelSize over that size, so one sheet texture serves all sizes.
 * GetGlyphIndex gives the index that GetGlyphSprite takes.
 */
#include "ZarN/TextView/ZarnFont.h"

#include "ZarN/FntFile.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZFatal.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace VM = Zarn::VideoMemory;

namespace Zarn::Font {
namespace {

constexpr int32_t kGlyphTextureGroup = 0;

// Float to int without undefined results for values a broken file can give.
int32_t ToInt(float value)
{
  // The negated test also catches NaN, which becomes INT_MIN. float(INT_MAX) rounds up to
  // 2147483648, so the next test must be strict for the cast to stay in range.
  if (!(value > float(INT_MIN)))
    return INT_MIN;
  return value < float(INT_MAX) ? int32_t(value) : INT_MAX;
}

} // namespace

ZarnFont::ZarnFont(const char* path) : m_path(path)
{
  RegisterClass<ZarnFont, ISpriteFont>(this);
  Fnt::SContents contents;
  Fnt::Read(path, "Font file %s not found", contents);
  // Without glyphs no size or metric can be had.
  if (contents.glyphs.empty())
    ZARN_FATAL("%s has no glyphs", path);
  m_fNominalSize = contents.lineHeight;
  float bottom = -32767, top = 32767;
  for (const Fnt::SRecord& r : contents.glyphs) {
    // yOffset counts downward, ascent and descent upward: a yOffset of -20 with a height of 25
    // gives 20 and -5.
    m_fAscent = std::max(m_fAscent, -r.yOffset);
    m_fDescent = std::min(m_fDescent, -r.yOffset - (r.y1 - r.y0));
    m_codes.emplace(int(r.code), int(m_glyphs.size())); // a repeated code keeps its first glyph
    m_glyphs.push_back(Glyph{r.x0, r.y0, r.x1, r.y1, r.xOffset, r.yOffset, r.advance});
    bottom = std::max(bottom, r.y1 - r.y0 + r.yOffset);
    top = std::min(top, r.yOffset);
  }
  // For these versions the span from the highest top to the lowest bottom replaces the stored line
  // height as the size drawn at scale 1.
  if (contents.version < 0x102)
    m_fNominalSize = bottom - top;

  VM::CData* data = nullptr;
  m_pTexture = Fnt::FindSheet(path, contents, kGlyphTextureGroup, false, &data);
  if (!m_pTexture)
    m_pTexture = VM::CreateTexture(kGlyphTextureGroup, path, data);
}

ZarnFont::~ZarnFont()
{
  if (m_pTexture)
    VM::ReleaseTexture(kGlyphTextureGroup, m_pTexture);
}

int ZarnFont::GetGlyphIndex(unsigned codePoint)
{
  const auto found = m_codes.find(int(codePoint));
  return found == m_codes.end() ? -1 : found->second;
}

bool ZarnFont::GetGlyphSprite(int glyphIndex, unsigned pixelSize, GlyphSprite& sprite)
{
  // Also turns away the -1 that GetGlyphIndex gives for an unmapped code.
  if (glyphIndex < 0 || size_t(glyphIndex) >= m_glyphs.size())
    return false;
  const Glyph& g = m_glyphs[size_t(glyphIndex)];
  const float s = float(pixelSize) / m_fNominalSize;
  const float W = float(m_pTexture->textureWidth), H = float(m_pTexture->textureHeight);
  sprite.texture = m_pTexture;
  sprite.advance = ToInt(g.advance * s + 0.5f);
  sprite.xOffset = g.xOffset * s;
  sprite.top = -(g.yOffset * s);
  sprite.width = (g.x1 - g.x0) * s;
  sprite.height = (g.y1 - g.y0) * s;
  // Stored rectangles are in quarter pixels, so x0 = 400 on a sheet 1024 wide becomes 400 / 4096.
  sprite.u0 = g.x0 / (4 * W);
  sprite.v0 = g.y0 / (4 * H);
  sprite.du = g.x1 / (4 * W) - sprite.u0;
  sprite.dv = g.y1 / (4 * H) - sprite.v0;
  return true;
}

void ZarnFont::GetMetrics(FontMetrics& metrics, unsigned pixelSize)
{
  const float s = float(pixelSize) / m_fNominalSize;
  metrics.ascent = ToInt(std::floor(m_fAscent * s));
  metrics.descent = ToInt(std::floor(m_fDescent * s));
  metrics.lineHeight = metrics.ascent - metrics.descent + 2;
  const int x = GetGlyphIndex('X');
  if (x >= 0) {
    const Glyph& g = m_glyphs[size_t(x)];
    metrics.capTop = ToInt(std::ceil(-(g.yOffset * s)));
    metrics.capBottom = ToInt(std::floor(float(metrics.capTop) - (g.y1 - g.y0) * s));
  } else {
    SetCapsWithoutX(metrics, pixelSize);
  }
  metrics.bandPosition = metrics.bandThickness = 0;
}

} // namespace Zarn::Font
