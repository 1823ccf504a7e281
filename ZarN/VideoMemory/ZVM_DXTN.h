#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <cstdint>
#include <vector>

namespace Zarn::VirtualFileSystem {
class CFile;
}

namespace Zarn::VideoMemory {

// Block-compressed pixel data (BC1 or BC3), all mip levels in one block.
class CDataDXTN : public CData {
public:
  struct SLevel {
    const uint8_t* data;
    uint32_t rowPitch;
    uint32_t size;
  };

  CDataDXTN() { format = kFormatDXTN; }

  // Levels whose smaller side would be under 4 pixels are not made into
  // texture levels.
  int CreatedLevelCount() const;

  bool bc1 = true;
  int levelCount = 0;
  std::vector<SLevel> levels;
  std::vector<uint8_t> data;
};

// The bytes of one level of side lengths w x h: 8 (BC1) or 16 (BC3) bytes per
// 4 x 4 block.
uint32_t DxtnRowPitch(bool bc1, int w);
uint32_t DxtnLevelSize(bool bc1, int w, int h);

// Reads the "DXTN" entry of an MPT container at the file's position. Without
// mipmaps only the first level is kept.
CDataDXTN* ReadDXTN(int containerVersion, VirtualFileSystem::CFile* file, bool mipmaps);

} // namespace Zarn::VideoMemory
