#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Platform::System {

// The user's preferred languages, most preferred first, as language tags with
// a hyphen ("pt-BR", "fr"). Read from LANGUAGE (a colon-separated list), then
// LC_ALL, then LANG; the encoding and modifier of a locale name are dropped,
// "C" and "POSIX" are skipped and a tag appears once.
std::vector<std::string> GetPreferredLanguages();

// The same from given variable values (null = unset).
std::vector<std::string> ParsePreferredLanguages(const char* language, const char* lcAll, const char* lang);

// Tests set the list; nullopt returns to the environment.
void SetPreferredLanguages(std::optional<std::vector<std::string>> languages);

} // namespace Platform::System
