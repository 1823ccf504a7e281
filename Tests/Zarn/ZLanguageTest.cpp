/*
 * Checks how the system's preferred language tags and the engine's own short codes are turned into
 * language ids, and that engine start-up picks up the system's choice. Tests replace the preferred
 * list through Platform::System and then ask the engine. The list and g_CurrentLanguage are
 * global, so both are put back after a test.
 */
#include "Tests/Common/FatalCatcher.h"

#include "Platform/System/Languages.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZLanguage.h"

#include <string>
#include <vector>

using namespace Zarn;
using Tags = std::vector<std::string>;

namespace {

class Language : public ::testing::Test {
protected:
  void TearDown() override
  {
    // std::nullopt and an empty list are different things: the empty list is a valid setting and
    // one of the cases below.
    Platform::System::SetPreferredLanguages(std::nullopt);
    ResetEngineStateForTests();
  }

  static ELanguage SystemLanguageFor(const Tags& tags)
  {
    Platform::System::SetPreferredLanguages(tags);
    return GetSystemLanguage();
  }
};

// Tags are tried in order and the first one that resolves wins: "nb-NO" and "fi" are passed over
// and "ko" is taken. Malformed tags are skipped in the same way, and a list without a match ends
// at LANG_UK.
TEST_F(Language, SystemLanguageFromPreferredLists)
{
  struct Case {
    Tags preferred;
    ELanguage expected;
  };
  const Case cases[] = {
      {{}, LANG_UK},
      {{"xx", "pt-BR"}, LANG_BR},
      {{"en-AU"}, LANG_US},
      {{"en-GB"}, LANG_UK},
      {{"es-MX"}, LANG_LA},
      {{"fr-FR"}, LANG_FR},
      // A bare language resolves to its usual region first.
      {{"en"}, LANG_US},
      {{"es"}, LANG_ES},
      {{"pt"}, LANG_BR},
      {{"fr"}, LANG_FR},
      {{"pt-PT"}, LANG_PT},
      {{"fr-CA"}, LANG_CA},
      {{"fr-ca"}, LANG_CA},
      {{"es-ES"}, LANG_ES},
      {{"es-419"}, LANG_LA},
      // "uk" is Ukrainian, which is not offered.
      {{"uk", "de-AT"}, LANG_DE},
      {{"zh-Hans"}, LANG_ZH_HANS},
      {{"zh"}, LANG_ZH_HANS},
      {{"zh-CN"}, LANG_ZH_HANS},
      {{"zh-TW"}, LANG_ZH_HANT},
      {{"zh-Hant-HK"}, LANG_ZH_HANT},
      {{"ja-JP"}, LANG_JP},
      {{"nl-BE"}, LANG_NL},
      {{"it-CH"}, LANG_IT},
      {{"ru"}, LANG_RU},
      {{"pl"}, LANG_PL},
      {{"cs-CZ"}, LANG_CZ},
      {{"sv"}, LANG_SE},
      {{"tr"}, LANG_TR},
      {{"ms-MY"}, LANG_MS},
      {{"id"}, LANG_ID},
      {{"ko-KR"}, LANG_KO},
      {{"lt"}, LANG_LT},
      {{"nb-NO", "fi", "ko"}, LANG_KO},
      {{"", "!!", "x-private", "it"}, LANG_IT},
      {{"xx", "yy"}, LANG_UK},
  };
  for (const Case& c : cases) {
    std::string list;
    for (const std::string& tag : c.preferred)
      list += tag + " ";
    EXPECT_EQ(SystemLanguageFor(c.preferred), c.expected) << list;
  }
}

TEST_F(Language, CodesAndBaseCodes)
{
  // The position in this table is the language id, so its order must match ELanguage. These are
  // engine codes, not system tags: "uk" is British English here, and Japanese is "jp".
  const char* const codes[kLanguageCount] = {"us", "uk", "de", "fr", "ca", "es", "la", "it",
                                             "nl", "ru", "jp", "pl", "cz", "se", "tr", "pt",
                                             "br", "ms", "zh-Hans", "zh-Hant", "id", "ko", "lt"};
  for (int id = 0; id < kLanguageCount; ++id) {
    if (id == LANG_UK)
      continue;
    EXPECT_EQ(GetLanguageByCode(codes[id]), id) << codes[id];
  }
  EXPECT_EQ(GetLanguageByCode("uk"), LANG_UK);
  EXPECT_EQ(GetLanguageByCode("en"), LANG_UK);
  EXPECT_EQ(GetLanguageByCode("us"), LANG_US);

  // Regional variants share a base code, so it does not lead back to the same id: LANG_US gives
  // "en", which looks up as LANG_UK.
  EXPECT_STREQ(GetLanguageBaseCode(LANG_US), "en");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_UK), "en");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_CA), "fr");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_LA), "es");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_BR), "pt");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_JP), "jp");
  EXPECT_STREQ(GetLanguageBaseCode(LANG_ZH_HANT), "zh-Hant");
}

// Codes must match exactly, including case, unlike system tags, where "fr-ca" is accepted.
// kLanguageCount is the first id past the end.
TEST_F(Language, UnknownCodesAndIdsAreFatal)
{
  SR_EXPECT_FATAL(GetLanguageByCode("EN"), "Unknown language");
  SR_EXPECT_FATAL(GetLanguageByCode("zh-hans"), "Unknown language");
  SR_EXPECT_FATAL(GetLanguageByCode(""), "Unknown language");
  SR_EXPECT_FATAL(GetLanguageByCode(nullptr), "Unknown language");
  SR_EXPECT_FATAL(GetLanguageBaseCode(kLanguageCount), "Unknown language");
  SR_EXPECT_FATAL(GetLanguageBaseCode(-1), "Unknown language");
}

TEST_F(Language, EngineStartUpTakesTheSystemLanguage)
{
  ResetEngineStateForTests();
  EXPECT_EQ(g_CurrentLanguage, LANG_UK);
  // The list has to be set before Init, which reads it.
  Platform::System::SetPreferredLanguages(Tags{"de-DE"});
  Init();
  EXPECT_EQ(g_CurrentLanguage, LANG_DE);
}

} // namespace
