/*
 * Reads a whole file, plain or compressed, into a byte vector.
 */
#include "Framework/Resources/Buffer/ulBufferFile.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Ulmara {

namespace vfs = Zarn::VirtualFileSystem;

std::vector<uint8_t> ReadBufferFile(const std::string& path, bool zipped)
{
  std::vector<uint8_t> block;
  if (zipped) {
    const std::string packed = path + ".z";
    if (!vfs::LoadZFile(packed.c_str(), block))
      ZARN_FATAL("Failed to open \"%s\"", packed.c_str());
  } else {
    vfs::CFile* opened = vfs::Open(path.c_str());
    if (!opened)
      ZARN_FATAL("No such file: %s", path.c_str());
    vfs::CScopedFile file(opened);
    const int size = file->GetSize();
    block.resize(static_cast<size_t>(size));
    // An empty file has nothing to read and yields just the added zero.
    if (size > 0)
      file->Read(block.data(), size, true);
  }
  // Counted in the vector's size: a 10-byte file returns 11 elements.
  block.push_back(0);
  return block;
}

} // namespace Ulmara
