/*
 * Maps between language ids, short codes and the system's locales. Codes live in one table indexed
 * by id, which a static object fills at start-up and the code lookups fill earlier if they run
 * first. System languages take another path: each preferred tag is resolved to a locale, whose
 * English language name is searched in kSystemLanguages.
 */
#include "ZarN/ZLanguage.h"

#include "Platform/System/Languages.h"
#include "Platform/System/Locale.h"
#include "ZarN/ZFatal.h"

#include <strings.h>

#include <cstring>

namespace Zarn {

ELanguage g_CurrentLanguage = LANG_UK;

namespace {

const char* s_codes[kLanguageCount];

// A locale name that does not fit this many characters is not resolved.
constexpr size_t kLocaleNameCapacity = 16;

// One language the system may report. A language with no regional variant has a null
// regionalLocale and always yields its main id.
struct SystemLanguageRow {
  const char* englishName;
  ELanguage language;
  const char* regionalLocale; // when the locale name is exactly this...
  ELanguage regionalLanguage; // ...this id is used instead
};

const SystemLanguageRow kSystemLanguages[] = {
    {"English", LANG_US, "en-GB", LANG_UK},
    {"German", LANG_DE, nullptr, LANG_DE},
    {"French", LANG_FR, "fr-CA", LANG_CA},
    {"Spanish", LANG_LA, "es-ES", LANG_ES},
    {"Italian", LANG_IT, nullptr, LANG_IT},
    {"Russian", LANG_RU, nullptr, LANG_RU},
    {"Japanese", LANG_JP, nullptr, LANG_JP},
    {"Dutch", LANG_NL, nullptr, LANG_NL},
    {"Portuguese", LANG_BR, "pt-PT", LANG_PT},
    {"Polish", LANG_PL, nullptr, LANG_PL},
    {"Czech", LANG_CZ, nullptr, LANG_CZ},
    {"Swedish", LANG_SE, nullptr, LANG_SE},
    {"Turkish", LANG_TR, nullptr, LANG_TR},
    {"Malay", LANG_MS, nullptr, LANG_MS}, // also any name containing it
    {"Chinese (Simplified)", LANG_ZH_HANS, nullptr, LANG_ZH_HANS},
    {"Chinese (Traditional)", LANG_ZH_HANT, nullptr, LANG_ZH_HANT},
    {"Indonesian", LANG_ID, nullptr, LANG_ID},
    {"Korean", LANG_KO, nullptr, LANG_KO},
    {"Lithuanian", LANG_LT, nullptr, LANG_LT},
};

// A lookup from another file's static initialiser may come first.
void EnsureLanguageTable()
{
  // Static storage starts zeroed, so a null first slot means the table was never filled. The later
  // static initialiser just writes the same codes again.
  if (!s_codes[0])
    InitLanguageTable();
}

struct LanguageTableIniter {
  LanguageTableIniter() { InitLanguageTable(); }
} s_languageTableIniter;

} // namespace

void InitLanguageTable()
{
  for (const char*& code : s_codes)
    code = nullptr;
  s_codes[LANG_US] = "us";
  s_codes[LANG_UK] = "uk";
  s_codes[LANG_DE] = "de";
  s_codes[LANG_FR] = "fr";
  s_codes[LANG_CA] = "ca";
  s_codes[LANG_ES] = "es";
  s_codes[LANG_LA] = "la";
  s_codes[LANG_IT] = "it";
  s_codes[LANG_NL] = "nl";
  s_codes[LANG_RU] = "ru";
  s_codes[LANG_JP] = "jp";
  s_codes[LANG_PL] = "pl";
  s_codes[LANG_CZ] = "cz";
  s_codes[LANG_SE] = "se";
  s_codes[LANG_TR] = "tr";
  s_codes[LANG_PT] = "pt";
  s_codes[LANG_BR] = "br";
  s_codes[LANG_MS] = "ms";
  s_codes[LANG_ZH_HANS] = "zh-Hans";
  s_codes[LANG_ZH_HANT] = "zh-Hant";
  s_codes[LANG_ID] = "id";
  s_codes[LANG_KO] = "ko";
  s_codes[LANG_LT] = "lt";
  // Catches an id that was counted in kLanguageCount but given no code above; the lookups pass
  // these strings on without a null check.
  for (const char* code : s_codes)
    if (!code || !*code)
      ZARN_FATAL("Unknown language");
}

int LanguageIdFromLocale(const std::string& tag)
{
  std::optional<Platform::System::LocaleInfo> locale = Platform::System::ResolveLocale(tag);
  // The longest name accepted has 15 characters. kLanguageCount serves as "no language" because
  // valid ids stop one below it.
  if (!locale || locale->name.size() >= kLocaleNameCapacity)
    return kLanguageCount;
  const char* name = locale->englishLanguageName.c_str();
  for (const SystemLanguageRow& row : kSystemLanguages) {
    // Names are compared without regard to case; the substring test for the Malay row does respect
    // it.
    const bool matches =
        strcasecmp(name, row.englishName) == 0 || (row.language == LANG_MS && std::strstr(name, row.englishName));
    // The region counts only on an exact name match: a Spanish locale named "es-ES" gives LANG_ES,
    // while "es-MX" gives LANG_LA.
    if (matches)
      return row.regionalLocale && locale->name == row.regionalLocale ? row.regionalLanguage : row.language;
  }
  return kLanguageCount;
}

std::vector<ELanguage> GetPreferredLanguageIds()
{
  std::vector<ELanguage> ids;
  // Order is kept and duplicates are not removed, so two tags of one language can give the same id
  // twice.
  for (const std::string& tag : Platform::System::GetPreferredLanguages())
    if (const int id = LanguageIdFromLocale(tag); id != kLanguageCount)
      ids.push_back(ELanguage(id));
  return ids;
}

ELanguage GetSystemLanguage()
{
  const std::vector<ELanguage> ids = GetPreferredLanguageIds();
  return ids.empty() ? LANG_UK : ids.front();
}

const char* GetLanguageBaseCode(int language)
{
  EnsureLanguageTable();
  switch (language) {
  case LANG_US:
  case LANG_UK:
    return "en";
  case LANG_CA:
    return s_codes[LANG_FR];
  case LANG_LA:
    return s_codes[LANG_ES];
  case LANG_BR:
    return s_codes[LANG_PT];
  default:
    // The range check must come before the table is indexed; the ids handled above are valid by
    // definition.
    if (language < 0 || language >= kLanguageCount)
      ZARN_FATAL("Unknown language");
    return s_codes[language];
  }
}

ELanguage GetLanguageByCode(const char* code)
{
  EnsureLanguageTable();
  // "en" is not in the table, so it needs its own case. The round trip through GetLanguageBaseCode
  // is therefore lossy: LANG_US gives "en", which comes back as LANG_UK, and LANG_BR gives "pt",
  // which comes back as LANG_PT.
  if (code && std::strcmp(code, "en") == 0)
    return LANG_UK;
  // A null code skips the loop and ends in the fatal error, like an unknown one.
  for (int i = 0; code && i < kLanguageCount; ++i)
    if (std::strcmp(s_codes[i], code) == 0)
      return static_cast<ELanguage>(i);
  ZARN_FATAL("Unknown language");
}

} // namespace Zarn
