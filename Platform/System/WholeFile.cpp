/*
 * Replaces a file's content in one step by way of a temporary file.
 */
#include "Platform/System/WholeFile.h"

#include "Platform/System/Log.h"

#include <unistd.h>

#include <cstdio>

namespace Platform::System {

bool WriteWholeFile(const std::string& path, const std::string& body, const char* logTag)
{
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    LogTagged(logTag, "cannot create %s", temporary.c_str());
    return false;
  }
  const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
  // fflush passes the buffered text to the system and fsync sends it to disk; both must come
  // before the rename, or a crash could leave the new name on incomplete data.
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    LogTagged(logTag, "cannot write %s", path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

} // namespace Platform::System
