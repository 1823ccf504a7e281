#pragma once
#include <array>
#include <cstdint>
#include <vector>

// Writer for collision-tree files ("BCT ").
namespace Tools {

struct SColTreeFile {
  uint16_t version = 0x0102;
  std::vector<uint8_t> blockA; // at most 255 bytes; versions 0x0102 and later
  std::vector<uint8_t> blockB; // versions 0x0102 and later
  std::vector<std::array<uint8_t, 24>> recordsC;
  std::vector<uint32_t> recordsD;
  std::vector<std::array<uint8_t, 64>> nodes;
  std::vector<uint8_t> nodeBytes; // one per node; versions 0x0101 and later
};

// Blocks the version does not have are left out.
std::vector<uint8_t> MakeColTreeFile(const SColTreeFile& tree);

} // namespace Tools
