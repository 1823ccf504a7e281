#pragma once
#include <string>

namespace Platform::System {

// The application's persistent key/value texts, kept in "local-settings" in
// the data folder. Each change rewrites the whole file through a temporary
// file and a rename, so a crash leaves either the old or the new settings.
// Safe on any thread.

// An absent key reads as "".
std::string ReadLocalValue(const std::string& key);
// Returns false when the file could not be written; the old file stays.
bool StoreLocalValue(const std::string& key, const std::string& value);
bool RemoveLocalValue(const std::string& key);

} // namespace Platform::System
