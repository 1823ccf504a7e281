/*
 * Loads a picture whose colour and alpha lie in separate blocks of one file and merges them into
 * one RGBA buffer. Load takes the offsets and sizes from the header and copies both blocks out
 * while the file is open. Colour is decoded first because its dimensions decide how much alpha is
 * needed, and the rows are reversed last so that both parts turn together.
 */
#include "Framework/Resources/Texture/ulDataLoaderJpt.h"

#include "Framework/Core/ulInflate.h"
#include "Framework/Resources/Texture/ulImageFile.h"
#include "Framework/Resources/Texture/ulJpegDecoder.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <vector>

namespace Ulmara {

namespace {

constexpr uint32_t kAlphaIsZlib = 1;

// Reads size bytes at offset; a block that overruns the file is corrupt.
std::vector<uint8_t> ReadBlock(Zarn::VirtualFileSystem::CFile* file, uint32_t offset, uint32_t size,
                               const char* path)
{
  // Added in 64 bits because a 32-bit sum could wrap: 0xFFFFFFF0 + 0x20 would give 0x10 and pass
  // the test.
  if (static_cast<uint64_t>(offset) + size > static_cast<uint64_t>(file->GetSize()))
    ZARN_FATAL("Corrupt JPT file %s", path);
  std::vector<uint8_t> block(size);
  file->SeekSet(static_cast<int>(offset));
  file->Read(block.data(), static_cast<int>(size), true);
  return block;
}

} // namespace

Zarn::VideoMemory::CData* CDataLoaderJpt::Load(const char* path, bool mipmapFlag)
{
  std::vector<uint8_t> colour, alpha;
  uint32_t flags = 0;
  {
    Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(path);
    if (!file)
      ZARN_FATAL("No such file: %s", path);
    Zarn::VirtualFileSystem::CScopedFile closer{file};
    file->ReadInt32();
    file->ReadInt16();
    const uint16_t headerExtension = static_cast<uint16_t>(file->ReadInt16());
    const auto colourOffset = static_cast<uint32_t>(file->ReadInt32());
    const auto colourSize = static_cast<uint32_t>(file->ReadInt32());
    const auto alphaOffset = static_cast<uint32_t>(file->ReadInt32());
    const auto alphaSize = static_cast<uint32_t>(file->ReadInt32());
    // Without the extension flags stays 0, which selects JPEG alpha. The word has to be read
    // before ReadBlock moves the file position.
    if (headerExtension)
      flags = static_cast<uint32_t>(file->ReadInt32());
    colour = ReadBlock(file, colourOffset, colourSize, path);
    alpha = ReadBlock(file, alphaOffset, alphaSize, path);
  }

  int w = 0, h = 0;
  Zarn::VideoMemory::PixelBuffer pixels = DecodeJpeg(colour.data(), colour.size(), path, w, h);
  uint8_t* p = pixels.get();
  const size_t count = static_cast<size_t>(w) * h;
  if (flags & kAlphaIsZlib) {
    // Checked before raw is allocated, so a short alpha block cannot ask for a buffer it could
    // never fill.
    if (count > Zarn::VirtualFileSystem::MostInflatedFrom(alpha.size()))
      ZARN_FATAL("Corrupt JPT file %s: %zu bytes of alpha cannot hold %dx%d", path, alpha.size(), w, h);
    std::vector<uint8_t> raw(count);
    InflateFromMemory(alpha.data(), alpha.size(), raw.data(), raw.size());
    for (size_t i = 0; i < count; ++i)
      p[4 * i + 3] = raw[i];
  } else {
    int aw = 0, ah = 0;
    Zarn::VideoMemory::PixelBuffer a = DecodeJpeg(alpha.data(), alpha.size(), path, aw, ah);
    if (aw != w || ah != h)
      ZARN_FATAL("Alpha of %s is %dx%d, its colour %dx%d", path, aw, ah, w, h);
    // DecodeJpeg yields four bytes a pixel here too; the first channel serves as alpha.
    for (size_t i = 0; i < count; ++i)
      p[4 * i + 3] = a[4 * i];
  }
  FlipRows(p, w, h);
  return new Zarn::VideoMemory::CDataRGBA(pixels.release(), true, w, h, w, h, mipmapFlag);
}

} // namespace Ulmara
