#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Ulmara {

// The bytes of a file with a zero byte added, so a text file can be used as a
// zero-terminated string. Zipped reads path + ".z" (a 32-bit length and one
// zlib stream). A missing file and a short or corrupt one are fatal.
std::vector<uint8_t> ReadBufferFile(const std::string& path, bool zipped);

} // namespace Ulmara
