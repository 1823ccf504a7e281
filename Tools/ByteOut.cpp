/*
 * Replaces a file with the given bytes and reports failure as text.
 */
#include "Tools/ByteOut.h"

#include <cstdio>

namespace Tools {

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    error = "cannot write " + path;
    return false;
  }
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose is tested first so that a short write still closes the file.
  if (std::fclose(out) != 0 || !ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

} // namespace Tools
