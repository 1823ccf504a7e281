#pragma once

// Locale tags of the engine's language ids.
namespace Ulmara {

// "en" for ids 0 and 1, then one tag per id up to 22; null for any other id.
const char* GetLanguageTag(int languageId);

// Regional tags first, then the two-letter prefix; unknown tags give 1.
int GetLanguageFromTag(const char* tag);

} // namespace Ulmara
