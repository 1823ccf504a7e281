#include "ZarN/FntFile.h"

#include "Platform/Gfx/Device.h"

#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <string>
#include <utility>

namespace VM = Zarn::VideoMemory;
namespace VFS = Zarn::VirtualFileSystem;

namespace Zarn::Fnt {
namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their
// byte value. 0xA0 and up are Latin-1.
constexpr uint16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint32_t Cp1252(uint32_t byte) { return byte >= 0x80 && byte < 0xA0 ? kCp1252[byte - 0x80] : byte; }

// Little-endian fields read one after another from a block in memory.
class CFieldReader {
public:
  explicit CFieldReader(const uint8_t* bytes) : m_at(bytes) {}
  template <typename T>
  T Next()
  {
    T value;
    std::memcpy(&value, m_at, sizeof value);
    m_at += sizeof value;
    return value;
  }

private:
  const uint8_t* m_at;
};

void ReadGlyphs(VFS::CFile* file, uint16_t version, std::vector<SRecord>& glyphs)
{
  const uint32_t count = version >= 0x200 ? uint32_t(file->ReadInt32()) : 224;
  // Checked against the file before anything is allocated.
  const uint64_t recordSize = version >= 0x201 ? 32 : version >= 0x200 ? 18 : version >= 0x101 ? 14 : 9;
  file->RequireLeft(uint64_t(count) * recordSize);
  // The table in one read: a read of its own for every field costs a lock
  // and a seek of the package each (thousands in a large font).
  std::vector<uint8_t> table(size_t(count * recordSize));
  if (!table.empty())
    file->Read(table.data(), int(table.size()), true);
  CFieldReader in(table.data());
  glyphs.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    SRecord& g = glyphs[i];
    g = SRecord{};
    float width, height;
    g.code = version >= 0x200 ? in.Next<uint32_t>() : Cp1252(32 + i);
    if (version >= 0x201) {
      g.x0 = in.Next<float>();
      g.y0 = in.Next<float>();
      width = in.Next<float>();
      height = in.Next<float>();
      g.xOffset = in.Next<float>();
      g.yOffset = in.Next<float>();
      g.advance = in.Next<float>();
    } else if (version >= 0x101) {
      g.x0 = float(in.Next<uint16_t>());
      g.y0 = float(in.Next<uint16_t>());
      width = float(in.Next<uint16_t>());
      height = float(in.Next<uint16_t>());
      g.xOffset = float(in.Next<int16_t>());
      g.yOffset = float(in.Next<int16_t>());
      g.advance = float(in.Next<uint16_t>());
    } else {
      g.x0 = float(in.Next<uint16_t>());
      g.y0 = float(in.Next<uint16_t>());
      width = float(in.Next<uint8_t>());
      height = float(in.Next<uint8_t>());
      g.xOffset = float(in.Next<int8_t>());
      g.yOffset = float(in.Next<int8_t>());
      g.advance = float(in.Next<uint8_t>());
    }
    g.x1 = g.x0 + width;
    g.y1 = g.y0 + height;
  }
}

// "<path>.BMP" as top-down RGBA, or null when there is no such file. Its
// faults name the font's path.
uint8_t* ReadBmpSheet(const char* path, uint32_t sheetWidth, uint32_t sheetHeight)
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
    ZARN_FATAL("%s Not a BMP", path);
  file->ReadInt32(); // file size
  file->ReadInt32(); // reserved
  const uint32_t dataOffset = uint32_t(file->ReadInt32());
  file->ReadInt32(); // header size
  const uint32_t width = uint32_t(file->ReadInt32());
  const uint32_t height = uint32_t(file->ReadInt32());
  if (width != sheetWidth)
    ZARN_FATAL("BMP %s width doesn't match font %d!=%d", path, int(width), int(sheetWidth));
  if (height != sheetHeight)
    ZARN_FATAL("BMP %s height doesn't match font %d!=%d", path, int(height), int(sheetHeight));
  file->ReadInt16(); // planes
  const int bits = uint16_t(file->ReadInt16());
  if (bits != 32)
    ZARN_FATAL("%s is %d bits: Only 32-bit RGBA bitmaps are accepted", path, bits);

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

} // namespace

void Read(const char* path, const char* notFoundMessage, SContents& out)
{
  VFS::CFile* file = VFS::Open(path);
  if (!file)
    ZARN_FATAL(notFoundMessage, path);
  VFS::CScopedFile closer(file);

  file->ReadInt32();
  out.version = uint16_t(file->ReadInt16());
  out.lineHeight = out.version >= 0x102 ? float(uint16_t(file->ReadInt16())) : 0.0f;
  out.sheetFlags = out.version >= 0x202 ? uint32_t(file->ReadInt32()) : 0;
  ReadGlyphs(file, out.version, out.glyphs);
  out.sheetWidth = uint16_t(file->ReadInt16());
  out.sheetHeight = uint16_t(file->ReadInt16());
  // No texture can hold a larger sheet; refusing it here keeps a damaged
  // header from claiming gigabytes before the pixels are read.
  constexpr uint32_t kMaxSide = Platform::Gfx::Device::kMaxTextureSize;
  if (out.sheetWidth > kMaxSide || out.sheetHeight > kMaxSide)
    ZARN_FATAL("%s: glyph sheet %dx%d is larger than %d pixels a side", path, int(out.sheetWidth),
               int(out.sheetHeight), int(kMaxSide));
  out.packedSheet.clear();
  out.hasPackedSheet = !(out.sheetFlags & 1);
  if (!out.hasPackedSheet)
    return;
  const size_t bytes = size_t(out.sheetWidth) * out.sheetHeight / 2;
  if (out.version >= 0x202) {
    // Grown as the stream inflates, so a header cannot make us claim memory
    // the stream never fills.
    VFS::CInflateReader reader(file);
    constexpr size_t kChunk = size_t(1) << 20;
    for (size_t done = 0; done < bytes; done += kChunk) {
      const size_t n = std::min(kChunk, bytes - done);
      out.packedSheet.resize(done + n);
      reader.Read(out.packedSheet.data() + done, int(n));
    }
  } else {
    file->RequireLeft(bytes);
    out.packedSheet.resize(bytes);
    file->Read(out.packedSheet.data(), int(bytes), true);
  }
}

VM::CTexture* FindSheet(const char* path, const SContents& contents, int32_t textureGroup, bool generateMipmaps,
                        VM::CData** data, bool alphaSheet)
{
  *data = nullptr;
  if (VM::CTexture* texture = VM::FindTexture(path)) {
    texture->owners.push_back(textureGroup);
    return texture;
  }
  const uint32_t width = contents.sheetWidth, height = contents.sheetHeight;
  uint8_t* rgba = ReadBmpSheet(path, width, height);
  if (!rgba) {
    // The image loaders look in the texture folder themselves; the font's
    // path goes there once, so the folder is cleared for the call.
    const std::string folder = VM::GetTextureFolder();
    const std::string full = folder + path;
    VM::SetTextureFolder("");
    VM::CData* loaded = VM::LoadData(full.c_str(), generateMipmaps, true);
    VM::SetTextureFolder(folder.c_str());
    if (loaded) {
      if (loaded->format == VM::kFormatRGBA) {
        *data = static_cast<VM::CDataRGBA*>(loaded);
        return nullptr;
      }
      // Only RGBA pictures make glyph sheets.
      delete loaded;
    }
  }
  if (!rgba) {
    if (!contents.hasPackedSheet)
      ZARN_FATAL("%s has no glyph sheet", path);
    const size_t pixels = size_t(width) * height;
    const uint8_t* packed = contents.packedSheet.data();
    auto value = [&](size_t i) {
      return uint8_t((i / 2 < pixels / 2 ? (i % 2 ? packed[i / 2] >> 4 : packed[i / 2] & 15) : 0) * 17);
    };
    if (alphaSheet && !generateMipmaps) {
      std::unique_ptr<uint8_t[]> alpha(new uint8_t[std::max<size_t>(pixels, 1)]);
      for (size_t i = 0; i < pixels; ++i)
        alpha[i] = value(i);
      *data = new VM::CDataAlpha(int32_t(width), int32_t(height), std::move(alpha));
      return nullptr;
    }
    VM::PixelBuffer expanded = VM::AllocPixels(pixels * 4);
    for (size_t i = 0; i < pixels; ++i) {
      uint8_t* p = expanded.get() + i * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = value(i);
    }
    rgba = expanded.release();
  }
  *data = new VM::CDataRGBA(rgba, true, int32_t(width), int32_t(height), int32_t(width), int32_t(height),
                            generateMipmaps);
  return nullptr;
}

} // namespace Zarn::Fnt
