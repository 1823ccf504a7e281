#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace Zarn::VideoMemory {
class CData;
class CTexture;
} // namespace Zarn::VideoMemory

// Reading a ".fnt" bitmap-font file and finding its glyph sheet, shared by
// the engine bitmap font and the text view's sprite font.
namespace Zarn::Fnt {

// A glyph as stored: its sheet rectangle (quarter pixels), placement and
// advance. Files before 0x200 give glyph i the Windows-1252 code of byte
// 32 + i.
struct SRecord {
  uint32_t code;
  float x0, y0, x1, y1;
  float xOffset, yOffset;
  float advance;
};

struct SContents {
  uint16_t version = 0;
  float lineHeight = 0; // stored from 0x102, else 0
  uint32_t sheetFlags = 0; // stored from 0x202; bit 0: no embedded sheet
  std::vector<SRecord> glyphs;
  uint32_t sheetWidth = 0, sheetHeight = 0;
  bool hasPackedSheet = false;
  std::vector<uint8_t> packedSheet; // 4-bit, two pixels a byte
};

// Reads the whole file; notFoundMessage (one %s for the path) is the fatal
// report when it does not open. A sheet larger than any texture is fatal.
void Read(const char* path, const char* notFoundMessage, SContents& out);

// The sheet, the first found of: the texture named by the path (the group
// is added to its owners), "<path>.BMP", a picture the image loaders find
// for the path, the embedded 4-bit sheet. Answers the texture, or null with
// the pixel data in *data. No source at all is fatal naming the file. With
// alphaSheet (and no mipmaps), the embedded sheet, white glyphs whose alpha
// is all they have, comes as an alpha picture (a byte a pixel) instead of
// RGBA.
VideoMemory::CTexture* FindSheet(const char* path, const SContents& contents, int32_t textureGroup,
                                 bool generateMipmaps, VideoMemory::CData** data, bool alphaSheet = false);

} // namespace Zarn::Fnt
