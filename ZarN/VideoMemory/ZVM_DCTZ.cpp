/*
 * Opens the path, checks the four magic bytes and hands the file, now just past them, to
 * DecodeDCTZ; an unopened path gives null, a wrong magic is fatal.
 */
#include "ZarN/VideoMemory/ZVM_DCTZ.h"

#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>

namespace Zarn::VideoMemory {

CData* CDataLoaderDCTZ::Load(const char* path, bool mipmapFlag)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::Open(path);
  if (!file)
    return nullptr;
  VirtualFileSystem::CScopedFile closer(file);
  char magic[4];
  file->Read(magic, 4, true);
  if (std::memcmp(magic, "DCTZ", 4))
    ZARN_FATAL("Not a DCTZ\n");
  return DecodeDCTZ(file, mipmapFlag);
}

} // namespace Zarn::VideoMemory
