#include "ZarN/VideoMemory/ZVM_BMP.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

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
  uint8_t info[40];
  file->Read(info, sizeof info, true);
  const int32_t width = Field<int32_t>(info, 4);
  const int32_t rawHeight = Field<int32_t>(info, 8);
  const uint16_t bpp = Field<uint16_t>(info, 14);
  const uint32_t coloursUsed = Field<uint32_t>(info, 32);

  if (bpp == 16)
    ZARN_FATAL("Not implemented!");
  if (bpp != 8 && bpp != 24 && bpp != 32)
    ZARN_FATAL("%s Unsupported BPP: %d\n", path, bpp);

  // Sizes are checked against the file before anything is allocated.
  const int64_t fileSize = file->GetSize();
  const int64_t height = rawHeight < 0 ? -static_cast<int64_t>(rawHeight) : rawHeight;
  const int64_t rowBytes = static_cast<int64_t>(width) * (bpp / 8);
  const int64_t stride = (rowBytes + 3) & ~int64_t(3);
  if (width <= 0 || height <= 0 || height > 0x7fffffff || dataOffset < 0 ||
      dataOffset + stride * (height - 1) + rowBytes > fileSize || width * height > (1 << 28))
    ZARN_FATAL("Corrupt BMP file %s", path);

  PixelBuffer pixels = AllocPixels(static_cast<size_t>(width * height * 4));
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  auto readRow = [&](int64_t y) {
    // Rows are stored 4-byte aligned; the gap is skipped.
    file->SeekSet(static_cast<int>(dataOffset + y * stride));
    file->Read(row.data(), static_cast<int>(rowBytes), true);
    return pixels.get() + y * width * 4;
  };

  if (bpp == 8) {
    const uint32_t count = coloursUsed ? coloursUsed : 256;
    if (count > 256)
      ZARN_FATAL("Corrupt BMP file %s", path);
    // Indices past the stored palette read as transparent black.
    uint8_t palette[256][4] = {};
    file->Read(palette, static_cast<int>(count * 4), true);
    bool anyAlpha = false;
    for (uint32_t i = 0; i < count; ++i) {
      std::swap(palette[i][0], palette[i][2]);
      anyAlpha |= palette[i][3] != 0;
    }
    if (!anyAlpha)
      for (uint32_t i = 0; i < count; ++i)
        palette[i][3] = 255;
    for (int64_t y = 0; y < height; ++y) {
      uint8_t* out = readRow(y);
      for (int32_t x = 0; x < width; ++x)
        std::memcpy(out + x * 4, palette[row[x]], 4);
    }
  } else {
    const int n = bpp / 8;
    for (int64_t y = 0; y < height; ++y) {
      uint8_t* out = readRow(y);
      for (int32_t x = 0; x < width; ++x) {
        const uint8_t* in = row.data() + x * n;
        out[x * 4 + 0] = in[2];
        out[x * 4 + 1] = in[1];
        out[x * 4 + 2] = in[0];
        out[x * 4 + 3] = n == 4 ? in[3] : 255;
      }
    }
  }

  const auto h = static_cast<int32_t>(height);
  return new CDataRGBA(pixels.release(), true, width, h, width, h, mipmapFlag);
}

} // namespace Zarn::VideoMemory
