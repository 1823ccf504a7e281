#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The PKF target fuzzes a package's index over fixed data parts: every part
// holds these bytes, and the seeds' indexes locate their files in them.
namespace Fuzz {

constexpr int kPkfPartBytes = 4096;

inline std::vector<uint8_t> PkfPartBytes()
{
  std::vector<uint8_t> bytes(kPkfPartBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

// Paths the target opens in every package, in the seeds' spelling.
inline const char* const kPkfNames[] = {
    "System/Configs/SystemResources.res", "Textures/Logo.mpt", "README", "a/b/c/d.e.txt", "Sounds/Startup.ogg",
};

} // namespace Fuzz
