#pragma once
#include <optional>
#include <string>
#include <string_view>

// SHA-256 in lower-case hexadecimal, the form the backend signs and lists.
namespace Platform::Companion {

std::string Sha256Hex(std::string_view bytes);
// Reads the file in chunks; nullopt when it cannot be read.
std::optional<std::string> FileSha256Hex(const std::string& path);
// Whether two digests are equal, in a time that does not tell where they
// differ; texts of different lengths never match.
bool DigestsMatch(std::string_view one, std::string_view other);

} // namespace Platform::Companion
