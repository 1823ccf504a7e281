#pragma once
#include <string>

namespace Platform::System {

// Writes the text to a temporary file beside the path, flushes it to disk
// and renames it over the path, so a crash leaves the old file or the new
// one, never a part. Logs under the tag and returns false on failure; the
// old file stays then.
bool WriteWholeFile(const std::string& path, const std::string& body, const char* logTag);

} // namespace Platform::System
