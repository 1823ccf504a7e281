/*
 * Turns a font file's contents into the tables that layout works from, and looks after the font's
 * sheet and inline pictures. Load resets the drawing state, copies the glyphs, puts them in
 * low-byte order where the file version needs it, and has ComputeMetrics build the lookup buckets
 * and shared measurements. The sheet then arrives either as a finished texture or as pixel data,
 * which waits with the font's path until CreateSheetTexture is called. The texture group must be
 * set before Load and kept, since finding, creating and releasing the sheet all name it.
 */
#include "ZarN/Font.h"

#include "ZarN/FntFile.h"

#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace VM = Zarn::VideoMemory;
namespace VFS = Zarn::VirtualFileSystem;

namespace {

// Characters that must not end a line (opening brackets, currency signs,
// digits) and that must not begin one (closing punctuation, small kana).
constexpr uint32_t kNotAtEnd[] = {0x0028, 0x0024, 0x005B, 0x005C, 0x007B, 0xFF62, 0x2018, 0x201C, 0xFF08, 0x3014,
                                  0xFF3B, 0xFF5B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0xFFE5, 0xFF04, 0xFFE1};
constexpr uint32_t kNotAtStart[] = {
    0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003F, 0x005D, 0x007D, 0xFF61, 0xFF63, 0xFF64, 0xFF65, 0xFF67, 0xFF68,
    0xFF69, 0xFF6A, 0xFF6B, 0xFF6C, 0xFF6D, 0xFF6E, 0xFF6F, 0xFF70, 0xFF9E, 0xFF9F, 0x3001, 0x3002, 0xFF0C, 0xFF0E,
    0x30FB, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0x309B, 0x309C, 0x30FD, 0x30FE, 0x309D, 0x309E, 0x3005, 0x30FC, 0x2019,
    0x201D, 0xFF09, 0x3015, 0xFF3D, 0xFF5D, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x00B0, 0x2032, 0x2033, 0x2103,
    0xFFE0, 0xFF05, 0x2030, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x30A1,
    0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6};

// Sorts a character into the class that decides whether a line may break beside it. Digits count
// as not ending a line, so a break never falls between the two digits of "10".
int32_t BreakClass(uint32_t code)
{
  if (code == 32)
    return CFont::break_Space;
  if ((code >= '0' && code <= '9') || std::find(std::begin(kNotAtEnd), std::end(kNotAtEnd), code) != std::end(kNotAtEnd))
    return CFont::break_NotAtEnd;
  if (std::find(std::begin(kNotAtStart), std::end(kNotAtStart), code) != std::end(kNotAtStart))
    return CFont::break_NotAtStart;
  return CFont::break_Ordinary;
}

// The group of textures the engine keeps for everyone.
constexpr int32_t kGlobalTextureGroup = 0;

} // namespace

// Each record's first pointer points into the entry array given to BreakLines, so the records are
// usable only while that array lives and until the next layout by any font.
CFont::SLine CFont::s_lines[kMaxLines];
int CFont::s_nLines = 0;

// Left unwritten: only the vertices of queued glyphs are read, so the pages
// of a room few texts fill cost no memory.
CFont::CFont() : m_pGlyphVertices(std::make_unique_for_overwrite<SVertex[]>(kMaxGlyphVertices))
{
  ResetDrawingState();
  // Flags 14 are image_ByLineHeight, image_Owned and image_FontAlpha (2 + 4 + 8). The null texture
  // marks the slot as empty, and BreakLines gives such a picture no width.
  for (SCharImage& image : m_aCharImages)
    image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
}

// The name and the pixel data are still held here only if CreateSheetTexture never took them. Both
// pointers are null otherwise, and deleting null does nothing.
CFont::~CFont()
{
  delete[] m_pszName;
  delete m_pSheetData;
  if (m_pTexture)
    VM::ReleaseTexture(m_nTextureGroup, m_pTexture);
}

void CFont::ResetDrawingState()
{
  // 128 becomes 1.0, so text starts out full white and opaque.
  SetGradientColors(128, 128, 128, 128, 128, 128, 128, 128);
  std::copy_n(m_afTopColor, 4, m_afSavedTopColor);
  std::copy_n(m_afBottomColor, 4, m_afSavedBottomColor);
  const uint8_t red[4] = {255, 0, 0, 255};
  std::copy_n(red, 4, m_uStrikeColor);
  m_fStrikeTop = 0.45f;
  m_fStrikeBottom = 0.55f;
  m_fUnderlineTop = 1.0f;
  m_fUnderlineBottom = 1.1f;
  // The left edge of the screen and a quarter of the way down: (1920 - 1792) / 512 = 0.25.
  m_fPosX = 1792.0f;
  m_fPosY = 1920.0f;
  m_fSize = 0.25f;
  // Font space is square but the screen is not, so widths get a correction of their own. At a
  // screen aspect of 4:3 it is 0.8, which makes the horizontal scale 0.25 * 0.8 = 0.2.
  m_fAspect = 1.0666667f / Zarn::g_Engine.screenAspect;
  m_fScaleX = m_fSize * m_fAspect;
  m_fLineSpacing = 0.0f;
  m_fLeft = m_fTop = m_fRight = m_fBottom = -1.0f;
  m_nHAlign = m_nVAlign = 0;
  m_bMonospace = 0;
  // Far wider than the 512 units of the screen, so ordinary text does not wrap until a user sets a
  // width.
  m_fWrapWidth = 65536.0f;
  m_nJustify = 0;
  m_bBreakAtSpacesOnly = 1;
  m_bClip = 1;
  m_bShadow = 0;
  m_fShadowDX = m_fShadowDY = 0.0f;
  m_fShadowAlpha = 1.0f;
  m_afShadowColor[0] = m_afShadowColor[1] = m_afShadowColor[2] = 0.0f;
  m_afShadowColor[3] = m_fShadowAlpha * m_afBottomColor[3];
  m_fImageScale = 1.0f;
  m_bUseBaselineShift = 0;
  m_bApplyRenderState = true;
}

void CFont::Load(const char* path, bool generateMipmaps)
{
  ResetDrawingState();
  Zarn::Fnt::SContents contents;
  Zarn::Fnt::Read(path, "Failed to open \"%s\"", contents);
  // ComputeMetrics takes m_nGlyphs - 1 as an unsigned index, which would wrap round for an empty
  // table.
  if (contents.glyphs.empty())
    ZARN_FATAL("%s has no glyphs", path);
  m_fLineHeight = contents.lineHeight;
  m_nGlyphs = uint32_t(contents.glyphs.size());
  m_pGlyphs = std::make_unique<SGlyph[]>(m_nGlyphs);
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    const Zarn::Fnt::SRecord& r = contents.glyphs[i];
    m_pGlyphs[i] = SGlyph{r.code, 0, r.x0, r.y0, r.x1, r.y1, r.xOffset, r.yOffset, r.advance, 0, 0};
  }
  // The buckets need glyphs with the same low byte side by side. Mapping to Unicode upsets that
  // order: byte 0x80 becomes 0x20AC, whose low byte 0xAC belongs next to code 0xAC.
  if (contents.version < 0x200)
    // Stable exchange sort by the low byte: only strictly smaller ones move up.
    for (uint32_t end = m_nGlyphs; end > 1; --end)
      for (uint32_t i = 0; i + 1 < end; ++i)
        if ((m_pGlyphs[i + 1].code & 0xFF) < (m_pGlyphs[i].code & 0xFF))
          std::swap(m_pGlyphs[i], m_pGlyphs[i + 1]);
  ComputeMetrics(contents.version);
  m_nSheetWidth = contents.sheetWidth;
  m_nSheetHeight = contents.sheetHeight;

  for (SCharImage& image : m_aCharImages)
    image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
  m_nGlyphVertices = m_nQueuedImages = 0;

  // Either a texture comes back or m_pSheetData receives the pixels. Only the second case needs
  // the path copied for later.
  m_pTexture = Zarn::Fnt::FindSheet(path, contents, m_nTextureGroup, generateMipmaps, &m_pSheetData, true);
  if (m_pTexture)
    return;
  const size_t length = std::strlen(path);
  m_pszName = new char[length + 1];
  std::memcpy(m_pszName, path, length + 1);
}

// Builds the lookup tables, then takes the extremes of all glyph boxes in one pass and uses them
// in a second to shift the offsets, so that the smallest x and y offsets become 0. The order
// matters: the second pass overwrites the offsets the first one reads.
void CFont::ComputeMetrics(uint16_t version)
{
  // Stays 0 when the font has no space, so SpaceAdvance checks the glyph's code again before using
  // it.
  m_nSpaceGlyph = 0;
  for (uint32_t i = 0; i < m_nGlyphs; ++i)
    if (m_pGlyphs[i].code == 32) {
      m_nSpaceGlyph = i;
      break;
    }

  for (SBucket& bucket : m_aBuckets)
    bucket = SBucket{0, 0};
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    SBucket& bucket = m_aBuckets[m_pGlyphs[i].code & 0xFF];
    // A bucket is one unbroken run of glyphs. When a low byte turns up again after a gap the run
    // starts over, so the last run is the one that lookups see.
    if (!bucket.count || bucket.first + bucket.count != i)
      bucket.first = i, bucket.count = 0;
    ++bucket.count;
  }

  float mx = 32767, mr = -32767, my = 32767, mb = -32767;
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    const SGlyph& g = m_pGlyphs[i];
    mx = std::min(mx, g.xOffset);
    // How far the ink passes the advance: a glyph 10 wide at offset 1 with an advance of 9 sticks
    // out by 2.
    mr = std::max(mr, (g.x1 - g.x0) + g.xOffset - g.advance);
    my = std::min(my, g.yOffset);
    mb = std::max(mb, (g.y1 - g.y0) + g.yOffset);
  }
  const float fullHeight = mb - my;
  if (version < 0x102)
    m_fLineHeight = fullHeight;
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    SGlyph& g = m_pGlyphs[i];
    g.xOffset -= mx;
    g.yOffset -= my;
    // With a full height of 40, a glyph 20 high at offset 10 gets the edges 0.25 and 0.75.
    g.vTop = g.yOffset / fullHeight;
    g.vBottom = (g.yOffset + (g.y1 - g.y0)) / fullHeight;
    g.breakClass = BreakClass(g.code);
  }
  m_fBaselineShift = -my;
  // The offsets have just moved right by -mx, so the overhang grows by as much: mr = 2 and mx = -1
  // give 3.
  m_fRightOverhang = mr - mx;
  m_fDescentExtra = fullHeight - m_fLineHeight;

  // Averaged over the glyphs from '!' + 1 to 'Z' of a full font; the divisor
  // is one short of the glyph count, as the fonts were made with it.
  const uint32_t a = std::min<uint32_t>(m_nGlyphs - 1, 33), b = std::min<uint32_t>(m_nGlyphs - 1, 58);
  float sum = 0;
  for (uint32_t i = a; i <= b; ++i)
    sum += m_pGlyphs[i].advance;
  // A font with at least 59 glyphs sums 26 advances and divides by 25. With 34 glyphs or fewer
  // both ends are the last glyph, and its advance is taken undivided.
  m_fMonoAdvance = a < b ? sum / float(b - a) : sum;
}

void CFont::CreateSheetTexture()
{
  if (!m_pSheetData)
    return;
  m_pTexture = VM::CreateTexture(m_nTextureGroup, m_pszName, m_pSheetData);
  // Cleared so that the destructor does not delete data already handed over, and so that a second
  // call does nothing.
  m_pSheetData = nullptr;
  delete[] m_pszName;
  m_pszName = nullptr;
}

void CFont::SetGradientColors(uint8_t topR, uint8_t topG, uint8_t topB, uint8_t topA, uint8_t bottomR,
                              uint8_t bottomG, uint8_t bottomB, uint8_t bottomA)
{
  auto level = [](uint8_t byte) { return std::min(float(byte) / 128.0f, 1.0f); };
  const uint8_t top[4] = {topR, topG, topB, topA};
  const uint8_t bottom[4] = {bottomR, bottomG, bottomB, bottomA};
  for (int i = 0; i < 4; ++i) {
    m_afTopColor[i] = level(top[i]);
    m_afBottomColor[i] = level(bottom[i]);
  }
  // The shadow fades with the text: a shadow alpha of 0.5 and a bottom alpha byte of 64 give 0.25.
  // While the shadow is off, its stored colour is left as it was.
  if (m_bShadow) {
    m_afShadowColor[0] = m_afShadowColor[1] = m_afShadowColor[2] = 0.0f;
    m_afShadowColor[3] = m_fShadowAlpha * m_afBottomColor[3];
  }
}

void CFont::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { SetGradientColors(r, g, b, a, r, g, b, a); }

// Clearing first releases an owned picture already in the slot, and also brings the check for
// index 0.
void CFont::SetCharImage(uint8_t index, VM::CTexture* texture, uint32_t flags, float scale, float offsetX,
                         float offsetY)
{
  ClearCharImage(index);
  m_aCharImages[index] = SCharImage{flags, scale, offsetX, offsetY, texture};
}

void CFont::ClearCharImage(uint8_t index)
{
  if (!index)
    ZARN_FATAL("0 not supported");
  SCharImage& image = m_aCharImages[index];
  // Owned pictures are released from the global group, not from the font's own. A picture without
  // the flag stays the caller's to release.
  if (image.texture && (image.flags & image_Owned))
    VM::ReleaseTexture(kGlobalTextureGroup, image.texture);
  image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
}
