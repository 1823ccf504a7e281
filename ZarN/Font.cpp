#include "ZarN/Font.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace VM = Zarn::VideoMemory;
namespace VFS = Zarn::VirtualFileSystem;

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their
// byte value. 0xA0 and up are Latin-1.
constexpr uint16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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

uint32_t Cp1252(uint32_t byte) { return byte >= 0x80 && byte < 0xA0 ? kCp1252[byte - 0x80] : byte; }

} // namespace

CFont::SLine CFont::s_lines[kMaxLines];
int CFont::s_nLines = 0;

CFont::CFont() : m_pGlyphVertices(std::make_unique<SVertex[]>(kMaxGlyphVertices))
{
  ResetDrawingState();
  for (SCharImage& image : m_aCharImages)
    image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
}

CFont::~CFont()
{
  delete[] m_pszName;
  delete m_pSheetData;
  if (m_pTexture)
    VM::ReleaseTexture(m_nTextureGroup, m_pTexture);
}

void CFont::ResetDrawingState()
{
  SetGradientColors(128, 128, 128, 128, 128, 128, 128, 128);
  std::copy_n(m_afTopColor, 4, m_afSavedTopColor);
  std::copy_n(m_afBottomColor, 4, m_afSavedBottomColor);
  const uint8_t red[4] = {255, 0, 0, 255};
  std::copy_n(red, 4, m_uStrikeColor);
  m_fStrikeTop = 0.45f;
  m_fStrikeBottom = 0.55f;
  m_fUnderlineTop = 1.0f;
  m_fUnderlineBottom = 1.1f;
  m_fPosX = 1792.0f;
  m_fPosY = 1920.0f;
  m_fSize = 0.25f;
  m_fAspect = 1.0666667f / Zarn::g_Engine.screenAspect;
  m_fScaleX = m_fSize * m_fAspect;
  m_fLineSpacing = 0.0f;
  m_fLeft = m_fTop = m_fRight = m_fBottom = -1.0f;
  m_nHAlign = m_nVAlign = 0;
  m_bMonospace = 0;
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
  uint32_t sheetFlags = 0;
  std::vector<uint8_t> packed;
  bool hasPacked = false;
  size_t pixels = 0;
  {
    VFS::CFile* file = VFS::Open(path);
    if (!file)
      ZARN_FATAL("Failed to open \"%s\"", path);
    VFS::CScopedFile closer(file);

    file->ReadInt32();
    const uint16_t version = uint16_t(file->ReadInt16());
    if (version >= 0x102)
      m_fLineHeight = float(uint16_t(file->ReadInt16()));
    if (version >= 0x202)
      sheetFlags = uint32_t(file->ReadInt32());
    ReadGlyphs(file, version);
    if (!m_nGlyphs)
      ZARN_FATAL("%s has no glyphs", path);
    ComputeMetrics(version);

    m_nSheetWidth = uint16_t(file->ReadInt16());
    m_nSheetHeight = uint16_t(file->ReadInt16());
    // No texture can hold a larger sheet; refusing it here keeps a damaged
    // header from claiming gigabytes before the pixels are read.
    constexpr int kMaxSide = Platform::Gfx::Device::kMaxTextureSize;
    if (m_nSheetWidth > kMaxSide || m_nSheetHeight > kMaxSide)
      ZARN_FATAL("%s: glyph sheet %dx%d is larger than %d pixels a side", path, int(m_nSheetWidth),
                 int(m_nSheetHeight), kMaxSide);
    pixels = size_t(m_nSheetWidth) * m_nSheetHeight;
    if (!(sheetFlags & 1)) {
      const size_t bytes = pixels / 2;
      hasPacked = true;
      if (version >= 0x202) {
        // Grown as the stream inflates, so a header cannot make us claim
        // memory the stream never fills.
        VFS::CInflateReader reader(file);
        constexpr size_t kChunk = size_t(1) << 20;
        for (size_t done = 0; done < bytes; done += kChunk) {
          const size_t n = std::min(kChunk, bytes - done);
          packed.resize(done + n);
          reader.Read(packed.data() + done, int(n));
        }
      } else {
        file->RequireLeft(bytes);
        packed.resize(bytes);
        file->Read(packed.data(), int(bytes), true);
      }
    }
  }

  for (SCharImage& image : m_aCharImages)
    image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
  m_nGlyphVertices = m_nQueuedImages = 0;

  if (VM::CTexture* texture = VM::FindTexture(path)) {
    texture->owners.push_back(m_nTextureGroup);
    m_pTexture = texture;
    return;
  }

  uint8_t* rgba = ReadBmpSheet(path);
  if (!rgba) {
    // The image loaders look in the texture folder themselves; the font's
    // path goes there once, so the folder is cleared for the call.
    const std::string folder = VM::GetTextureFolder();
    const std::string full = folder + path;
    VM::SetTextureFolder("");
    VM::CData* data = VM::LoadData(full.c_str(), generateMipmaps, true);
    VM::SetTextureFolder(folder.c_str());
    if (data) {
      m_pSheetData = static_cast<VM::CDataRGBA*>(data);
      if (data->format != VM::kFormatRGBA) {
        // Only RGBA pictures make glyph sheets; others are kept as loaded.
        m_pSheetData = nullptr;
        delete data;
      }
    }
  }
  if (!rgba && !m_pSheetData) {
    if (!hasPacked)
      ZARN_FATAL("%s has no glyph sheet", path);
    VM::PixelBuffer expanded = VM::AllocPixels(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      const uint8_t value = i / 2 < pixels / 2 ? uint8_t(i % 2 ? packed[i / 2] >> 4 : packed[i / 2] & 15) : 0;
      uint8_t* p = expanded.get() + i * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(value * 17);
    }
    rgba = expanded.release();
  }
  if (rgba)
    m_pSheetData = new VM::CDataRGBA(rgba, true, int32_t(m_nSheetWidth), int32_t(m_nSheetHeight),
                                     int32_t(m_nSheetWidth), int32_t(m_nSheetHeight), generateMipmaps);
  const size_t length = std::strlen(path);
  m_pszName = new char[length + 1];
  std::memcpy(m_pszName, path, length + 1);
}

void CFont::ReadGlyphs(VFS::CFile* file, uint16_t version)
{
  const uint32_t count = version >= 0x200 ? uint32_t(file->ReadInt32()) : 224;
  // Checked against the file before anything is allocated.
  const uint64_t recordSize = version >= 0x201 ? 32 : version >= 0x200 ? 18 : version >= 0x101 ? 14 : 9;
  file->RequireLeft(uint64_t(count) * recordSize);
  m_pGlyphs = std::make_unique<SGlyph[]>(count);
  m_nGlyphs = count;
  for (uint32_t i = 0; i < count; ++i) {
    SGlyph& g = m_pGlyphs[i];
    g = SGlyph{};
    float width, height;
    if (version >= 0x200)
      g.code = uint32_t(file->ReadInt32());
    else
      g.code = 32 + i;
    if (version >= 0x201) {
      g.x0 = file->ReadFloat();
      g.y0 = file->ReadFloat();
      width = file->ReadFloat();
      height = file->ReadFloat();
      g.xOffset = file->ReadFloat();
      g.yOffset = file->ReadFloat();
      g.advance = file->ReadFloat();
    } else if (version >= 0x101) {
      g.x0 = float(uint16_t(file->ReadInt16()));
      g.y0 = float(uint16_t(file->ReadInt16()));
      width = float(uint16_t(file->ReadInt16()));
      height = float(uint16_t(file->ReadInt16()));
      g.xOffset = float(file->ReadInt16());
      g.yOffset = float(file->ReadInt16());
      g.advance = float(uint16_t(file->ReadInt16()));
    } else {
      g.x0 = float(uint16_t(file->ReadInt16()));
      g.y0 = float(uint16_t(file->ReadInt16()));
      width = float(uint8_t(file->ReadInt8()));
      height = float(uint8_t(file->ReadInt8()));
      g.xOffset = float(file->ReadInt8());
      g.yOffset = float(file->ReadInt8());
      g.advance = float(uint8_t(file->ReadInt8()));
    }
    g.x1 = g.x0 + width;
    g.y1 = g.y0 + height;
  }
  if (version >= 0x200)
    return;
  for (uint32_t i = 0; i < count; ++i)
    m_pGlyphs[i].code = Cp1252(m_pGlyphs[i].code);
  // Stable exchange sort by the low byte: only strictly smaller ones move up.
  for (uint32_t end = count; end > 1; --end)
    for (uint32_t i = 0; i + 1 < end; ++i)
      if ((m_pGlyphs[i + 1].code & 0xFF) < (m_pGlyphs[i].code & 0xFF))
        std::swap(m_pGlyphs[i], m_pGlyphs[i + 1]);
}

void CFont::ComputeMetrics(uint16_t version)
{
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
    if (!bucket.count || bucket.first + bucket.count != i)
      bucket.first = i, bucket.count = 0;
    ++bucket.count;
  }

  float mx = 32767, mr = -32767, my = 32767, mb = -32767;
  for (uint32_t i = 0; i < m_nGlyphs; ++i) {
    const SGlyph& g = m_pGlyphs[i];
    mx = std::min(mx, g.xOffset);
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
    g.vTop = g.yOffset / fullHeight;
    g.vBottom = (g.yOffset + (g.y1 - g.y0)) / fullHeight;
    g.breakClass = BreakClass(g.code);
  }
  m_fBaselineShift = -my;
  m_fRightOverhang = mr - mx;
  m_fDescentExtra = fullHeight - m_fLineHeight;

  // Averaged over the glyphs from '!' + 1 to 'Z' of a full font; the divisor
  // is one short of the glyph count, as the fonts were made with it.
  const uint32_t a = std::min<uint32_t>(m_nGlyphs - 1, 33), b = std::min<uint32_t>(m_nGlyphs - 1, 58);
  float sum = 0;
  for (uint32_t i = a; i <= b; ++i)
    sum += m_pGlyphs[i].advance;
  m_fMonoAdvance = a < b ? sum / float(b - a) : sum;
}

uint8_t* CFont::ReadBmpSheet(const char* path)
{
  char name[260];
  std::snprintf(name, sizeof name, "%s.BMP", path);
  VFS::CFile* file = VFS::Open(name);
  if (!file)
    return nullptr;
  VFS::CScopedFile closer(file);
  char magic[2];
  file->Read(magic, 2, true);
  if (magic[0] != 'B' || magic[1] != 'M')
    ZARN_FATAL("%s Not a BMP", name);
  file->ReadInt32(); // file size
  file->ReadInt32(); // reserved
  const uint32_t dataOffset = uint32_t(file->ReadInt32());
  file->ReadInt32(); // header size
  const uint32_t width = uint32_t(file->ReadInt32());
  const uint32_t height = uint32_t(file->ReadInt32());
  if (width != m_nSheetWidth)
    ZARN_FATAL("BMP %s width doesn't match font %d!=%d", name, int(width), int(m_nSheetWidth));
  if (height != m_nSheetHeight)
    ZARN_FATAL("BMP %s height doesn't match font %d!=%d", name, int(height), int(m_nSheetHeight));
  file->ReadInt16(); // planes
  const int bits = uint16_t(file->ReadInt16());
  if (bits != 32)
    ZARN_FATAL("%s is %d bits: Only 32-bit RGBA bitmaps are accepted", name, bits);

  const size_t rowBytes = size_t(width) * 4;
  file->SeekSet(int(dataOffset));
  file->RequireLeft(uint64_t(rowBytes) * height);
  VM::PixelBuffer pixels = VM::AllocPixels(rowBytes * height);
  file->Read(pixels.get(), int(rowBytes * height), true);
  // Bottom-up BGRA to top-down RGBA.
  for (uint32_t top = 0, bottom = height ? height - 1 : 0; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.get() + top * rowBytes, pixels.get() + (top + 1) * rowBytes,
                     pixels.get() + bottom * rowBytes);
  for (size_t i = 0; i < size_t(width) * height; ++i)
    std::swap(pixels[i * 4], pixels[i * 4 + 2]);
  return pixels.release();
}

void CFont::CreateSheetTexture()
{
  if (!m_pSheetData)
    return;
  m_pTexture = VM::CreateTexture(m_nTextureGroup, m_pszName, m_pSheetData);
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
  if (m_bShadow) {
    m_afShadowColor[0] = m_afShadowColor[1] = m_afShadowColor[2] = 0.0f;
    m_afShadowColor[3] = m_fShadowAlpha * m_afBottomColor[3];
  }
}

void CFont::SetColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { SetGradientColors(r, g, b, a, r, g, b, a); }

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
  if (image.texture && (image.flags & image_Owned))
    VM::ReleaseTexture(kGlobalTextureGroup, image.texture);
  image = SCharImage{14, 1.0f, 0.0f, 0.0f, nullptr};
}
