/*
 * Reads whole files from the virtual file system and turns decoded pictures upside down in memory.
 */
#include "Framework/Resources/Texture/ulImageFile.h"

#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>

namespace Ulmara {

std::vector<uint8_t> ReadImageFile(const char* path)
{
  Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(path);
  if (!file)
    ZARN_FATAL("No such file: %s", path);
  Zarn::VirtualFileSystem::CScopedFile closer{file};
  std::vector<uint8_t> bytes(static_cast<size_t>(file->GetSize()));
  file->Read(bytes.data(), static_cast<int>(bytes.size()), true);
  return bytes;
}

void FlipRows(uint8_t* pixels, int width, int height)
{
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(rowBytes);
  // Swaps from the outside in: with five rows, 0 and 4 change places, then 1 and 3, and row 2
  // stays. A height of 0 or 1 changes nothing.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = pixels + top * rowBytes;
    uint8_t* b = pixels + bottom * rowBytes;
    std::memcpy(tmp.data(), a, rowBytes);
    std::memcpy(a, b, rowBytes);
    std::memcpy(b, tmp.data(), rowBytes);
  }
}

} // namespace Ulmara
