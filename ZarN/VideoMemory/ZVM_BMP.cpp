#include "ZarN/VideoMemory/ZVM_BMP.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Zarn::VideoMemory {

namespace {

template <typename T>
T Field(const uint8_t* header, int offset)
{
  T value;
  std::memcpy(&value, header + offset, sizeof value);
  return value;
}

constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;
// The core header of old files is smaller and laid out differently.
constexpr uint32_t kInfoHeaderSize = 40;
// From this size on, the colour masks sit inside the header.
constexpr uint32_t kHeaderWithMasks = 52;

const char* CompressionName(uint32_t compression)
{
  switch (compression) {
  case 1:
    return "RLE8";
  case 2:
    return "RLE4";
  case 3:
    return "bit-fields";
  case 4:
    return "JPEG";
  case 5:
    return "PNG";
  case 6:
    return "alpha bit-fields";
  default:
    return "unknown";
  }
}

// Blue, green, red, alpha as read from the file (in a little-endian word)
// to red, green, blue, alpha.
static_assert(std::endian::native == std::endian::little);
uint32_t SwapRedBlue(uint32_t texel)
{
  return (texel & 0xFF00FF00u) | ((texel >> 16) & 0xFFu) | ((texel & 0xFFu) << 16);
}

// Bit-fields that describe the plain blue, green, red, alpha byte order.
bool StandardMasks(const uint32_t masks[4])
{
  return masks[0] == 0x00ff0000u && masks[1] == 0x0000ff00u && masks[2] == 0x000000ffu &&
         (masks[3] == 0xff000000u || masks[3] == 0);
}

} // namespace

CData* CDataLoaderBMP::Load(const char* path, bool mipmapFlag)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::Open(path);
  if (!file)
    return nullptr;
  VirtualFileSystem::CScopedFile closer(file);

  char magic[2];
  file->Read(magic, 2, true);
  if (magic[0] != 'B' || magic[1] != 'M')
    return nullptr;
  file->SeekCur(8);
  const int32_t dataOffset = file->ReadInt32();
  uint8_t info[kInfoHeaderSize];
  file->Read(info, sizeof info, true);
  const uint32_t headerSize = Field<uint32_t>(info, 0);
  const int32_t width = Field<int32_t>(info, 4);
  const int32_t rawHeight = Field<int32_t>(info, 8);
  const uint16_t bpp = Field<uint16_t>(info, 14);
  const uint32_t compression = Field<uint32_t>(info, 16);
  const uint32_t coloursUsed = Field<uint32_t>(info, 32);

  if (bpp == 16)
    ZARN_FATAL("Not implemented!");
  if (bpp != 8 && bpp != 24 && bpp != 32)
    ZARN_FATAL("%s Unsupported BPP: %d\n", path, bpp);
  if (headerSize < kInfoHeaderSize || headerSize > static_cast<uint32_t>(file->GetSize()))
    ZARN_FATAL("Corrupt BMP file %s", path);

  // Compressed rows would be read as pixels; only the plain layout is taken.
  bool supported = compression == kCompressionNone;
  if (compression == kCompressionBitFields && bpp == 32) {
    uint32_t masks[4] = {};
    if (headerSize >= kHeaderWithMasks) {
      file->SeekSet(14 + static_cast<int>(kInfoHeaderSize));
      file->Read(masks, headerSize >= kHeaderWithMasks + 4 ? 16 : 12, true);
    } else {
      file->Read(masks, 12, true); // right after the info header
    }
    supported = StandardMasks(masks);
  }
  if (!supported)
    ZARN_FATAL("%s Unsupported BMP compression: %s (%u)", path, CompressionName(compression), compression);

  // Sizes are checked against the file before anything is allocated, in an
  // order in which no product can overflow.
  const int64_t fileSize = file->GetSize();
  const int64_t height = rawHeight < 0 ? -static_cast<int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || height > 0x7fffffff || int64_t(width) * height > (int64_t(1) << 28) ||
      dataOffset < 0)
    ZARN_FATAL("Corrupt BMP file %s", path);
  const int64_t rowBytes = static_cast<int64_t>(width) * (bpp / 8);
  const int64_t stride = (rowBytes + 3) & ~int64_t(3);
  if (dataOffset + stride * (height - 1) + rowBytes > fileSize)
    ZARN_FATAL("Corrupt BMP file %s", path);

  // Decoded straight into the texture's sizes, which the data takes as they
  // are.
  const auto h = static_cast<int32_t>(height);
  PixelBuffer pixels = AllocPaddedPixels(width, h, mipmapFlag);
  const int64_t pitch = int64_t(StoredSize(width, mipmapFlag)) * 4;
  uint32_t palette[256] = {};
  if (bpp == 8) {
    const uint32_t count = coloursUsed ? coloursUsed : 256;
    if (count > 256)
      ZARN_FATAL("Corrupt BMP file %s", path);
    // Indices past the stored palette read as transparent black; the palette
    // follows the header, whatever its version.
    file->SeekSet(static_cast<int>(14 + headerSize));
    file->Read(palette, static_cast<int>(count * 4), true);
    uint32_t alpha = 0;
    for (uint32_t i = 0; i < count; ++i)
      alpha |= palette[i] & 0xFF000000u;
    for (uint32_t i = 0; i < count; ++i)
      palette[i] = SwapRedBlue(palette[i]) | (alpha ? 0 : 0xFF000000u);
  }

  // Rows are read a block of about 64 KiB at a time (they lie one stride
  // apart, the last one maybe without its padding) and converted from
  // there. Pixel data goes bottom row first, as the other loaders hand it
  // on; a top-down file (negative height) is stored the other way round.
  const bool topDown = rawHeight < 0;
  const int64_t blockRows = std::max<int64_t>(1, (int64_t(1) << 16) / stride);
  std::vector<uint8_t> block(static_cast<size_t>(std::min(blockRows, height) * stride));
  const int n = bpp / 8;
  uint32_t alpha = 0;
  // Every texel's bits together: the picture is opaque when their alpha is
  // (found here, the texture need not search its texels for it).
  uint32_t all = 0xFFFFFFFFu;
  file->SeekSet(static_cast<int>(dataOffset));
  for (int64_t first = 0; first < height; first += blockRows) {
    const int64_t rows = std::min(blockRows, height - first);
    const int64_t bytes = first + rows == height ? (rows - 1) * stride + rowBytes : rows * stride;
    file->Read(block.data(), static_cast<int>(bytes), true);
    for (int64_t r = 0; r < rows; ++r) {
      const uint8_t* in = block.data() + r * stride;
      const int64_t y = first + r;
      uint8_t* out = pixels.get() + (topDown ? height - 1 - y : y) * pitch;
      if (n == 1) {
        for (int32_t x = 0; x < width; ++x) {
          all &= palette[in[x]];
          std::memcpy(out + x * 4, &palette[in[x]], 4);
        }
      } else if (n == 3) {
        for (int32_t x = 0; x < width; ++x) {
          const uint32_t texel =
              uint32_t(in[x * 3 + 2]) | uint32_t(in[x * 3 + 1]) << 8 | uint32_t(in[x * 3]) << 16 | 0xFF000000u;
          std::memcpy(out + x * 4, &texel, 4);
        }
      } else {
        for (int32_t x = 0; x < width; ++x) {
          uint32_t texel;
          std::memcpy(&texel, in + x * 4, 4);
          alpha |= texel;
          all &= texel;
          texel = SwapRedBlue(texel);
          std::memcpy(out + x * 4, &texel, 4);
        }
      }
    }
  }
  // Tools that write 32 bits without alpha leave the fourth byte 0.
  if (n == 4 && !(alpha & 0xFF000000u))
    for (int64_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        pixels.get()[y * pitch + x * 4 + 3] = 255;

  auto* data = new CDataRGBA(std::move(pixels), width, h, mipmapFlag);
  // 24-bit pixels are opaque, and 32-bit ones written without alpha.
  if (n == 3 || (n == 4 && !(alpha & 0xFF000000u)) || (all & 0xFF000000u) == 0xFF000000u)
    data->MarkPictureOpaque();
  return data;
}

} // namespace Zarn::VideoMemory
