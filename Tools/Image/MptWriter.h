#pragma once
#include "Tools/Image/Image.h"

#include <string>

namespace Tools {

struct SMptEntry {
  std::string tag; // 4 characters
  std::vector<uint8_t> data;
};

// An MPT container: magic, version (0x100 or 0x101), the entry table in the
// given order, then each entry's data.
std::vector<uint8_t> MakeMpt(const std::vector<SMptEntry>& entries, uint16_t version = 0x101);

// Entry data of each encoding.
std::vector<uint8_t> MakeMptRGBA(const SImage& image, uint16_t containerVersion);
std::vector<uint8_t> MakeMptRGBZ(const SImage& image);
std::vector<uint8_t> MakeMptRGBS(const SImage& image);

// A block-compressed entry from level data made elsewhere (largest first;
// each level's pitch and size follow from the texture size halved per level).
struct SDxtnLevels {
  int textureWidth = 0, textureHeight = 0;
  int imageWidth = 0, imageHeight = 0;
  bool bc1 = true;
  std::vector<std::vector<uint8_t>> levels;
};
std::vector<uint8_t> MakeMptDXTN(const SDxtnLevels& dxtn);

// Encodes a picture whose sides are powers of two into BC1 (alpha dropped)
// or BC3 blocks, with mip levels halved down to 1 x 1 when mipmaps is set.
SDxtnLevels EncodeDxtn(const SImage& image, bool bc1, bool mipmaps);

} // namespace Tools
