#pragma once
#include <cstdint>
#include <vector>

// Writer for mask files (".msk").
namespace Tools {

struct SMaskFile {
  int32_t width = 0;
  int32_t height = 0;
  int32_t flags = 0;     // bit 0 set: the mask's flag A is 0
  int32_t flagBWord = 1; // its low byte is the mask's flag B
  std::vector<uint8_t> bytes;
  uint32_t gap = 0;      // unused bytes between the header and the mask bytes
};

// The 32-byte header, the gap (filled with 0xEE) and the mask bytes.
std::vector<uint8_t> MakeMaskFile(const SMaskFile& mask);

} // namespace Tools
