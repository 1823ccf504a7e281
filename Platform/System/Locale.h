#pragma once
#include <optional>
#include <string>

namespace Platform::System {

struct LocaleInfo {
  std::string name;                // canonical locale name, e.g. "en-US"
  std::string englishLanguageName; // e.g. "English", "Chinese (Simplified)"
};

// Resolves a language tag ("en", "pt-br", "zh-Hant-TW") to a locale name and
// the English name of its language. Subtag case is normalised and a bare
// language gets its usual region ("en" -> "en-US", "es" -> "es-ES",
// "pt" -> "pt-BR"). Malformed tags and languages this table does not know
// give nullopt.
std::optional<LocaleInfo> ResolveLocale(const std::string& tag);

} // namespace Platform::System
