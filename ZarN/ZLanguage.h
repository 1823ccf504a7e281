#pragma once
#include <string>
#include <vector>

// Language ids shared by the engine, the framework, the game and its scripts,
// with the short codes that localised file names and dictionaries use.
namespace Zarn {

enum ELanguage {
  LANG_US = 0,
  LANG_UK = 1,
  LANG_DE = 2,
  LANG_FR = 3,
  LANG_CA = 4, // Canadian French
  LANG_ES = 5,
  LANG_LA = 6, // Latin-American Spanish
  LANG_IT = 7,
  LANG_NL = 8,
  LANG_RU = 9,
  LANG_JP = 10,
  LANG_PL = 11,
  LANG_CZ = 12,
  LANG_SE = 13,
  LANG_TR = 14,
  LANG_PT = 15,
  LANG_BR = 16, // Brazilian Portuguese
  LANG_MS = 17,
  LANG_ZH_HANS = 18,
  LANG_ZH_HANT = 19,
  LANG_ID = 20,
  LANG_KO = 21,
  LANG_LT = 22,
};

constexpr int kLanguageCount = 23;

// The current language; LANG_UK until start-up sets the system language.
extern ELanguage g_CurrentLanguage;

// Fills the short-code table; runs during static initialisation.
void InitLanguageTable();

// The id of a language tag's language, by its English name and for some
// languages its region; kLanguageCount when the game has no such language.
int LanguageIdFromLocale(const std::string& tag);

// The ids of the user's preferred languages, most preferred first; languages
// without an id are left out.
std::vector<ELanguage> GetPreferredLanguageIds();
// The first of them; LANG_UK when there is none.
ELanguage GetSystemLanguage();

// "en" for both English ids, the parent's code for the regional variants
// (CA, LA, BR), else the id's own short code. An id out of range is fatal.
const char* GetLanguageBaseCode(int language);

// "en" gives LANG_UK, otherwise the id whose short code matches exactly.
// An unknown code is fatal "Unknown language".
ELanguage GetLanguageByCode(const char* code);

} // namespace Zarn
