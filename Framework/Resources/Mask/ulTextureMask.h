#pragma once
#include <cstdint>
#include <vector>

namespace Ulmara {

// A mask read from a ".msk" file: its size, two flags and the mask bytes,
// which only the mask's users interpret.
class CTextureMask {
public:
  CTextureMask() = default;
  CTextureMask(const CTextureMask&) = delete;
  CTextureMask& operator=(const CTextureMask&) = delete;
  virtual ~CTextureMask() = default;

  // Reads the file; a missing or short file is fatal.
  void Load(const char* path);

  std::vector<uint8_t> m_bytes; // empty until loaded
  int32_t m_byteCount = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  // Kept at these values for the mask's users; the file does not set them.
  int32_t m_userValuesA[2] = {0, 0};
  float m_userScales[2] = {1.0f, 1.0f};
  int32_t m_userValuesB[2] = {0, 0};
  int32_t m_flagA = 1; // 0 when bit 0 of the file's flags is set
  uint8_t m_flagB = 1; // the low byte of the file's second flags word
};

} // namespace Ulmara
