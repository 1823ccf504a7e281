/*
 * Checks how locale variables become an ordered list of language tags, first through the pure
 * parser, then through the process environment and the override that tests can set.
 */
#include "Platform/System/Languages.h"

#include <gtest/gtest.h>

#include <cstdlib>

using Platform::System::GetPreferredLanguages;
using Platform::System::ParsePreferredLanguages;
using Platform::System::SetPreferredLanguages;
using Tags = std::vector<std::string>;

TEST(Languages, PreferredLanguagesFromLocaleVariables)
{
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lang;
    Tags expected;
  };
  // LANGUAGE comes first, then LC_ALL, then LANG, each adding to the list rather than hiding the
  // next. Encodings and @ modifiers are cut, C and POSIX give nothing, and repeats are dropped,
  // though fr and fr-FR count as different.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, {}},
      {nullptr, nullptr, "en_GB.UTF-8", {"en-GB"}},
      {"pt_BR:fr", "de_DE.UTF-8", "en_US.UTF-8", {"pt-BR", "fr", "de-DE", "en-US"}},
      {nullptr, "C", "POSIX", {}},
      {nullptr, "C.UTF-8", "fr_CA.ISO-8859-1@euro", {"fr-CA"}},
      {"fr::de", nullptr, "fr_FR.UTF-8", {"fr", "de", "fr-FR"}},
      {"es_ES:es_ES", "es_ES", "", {"es-ES"}},
      {"sr_RS@latin", nullptr, nullptr, {"sr-RS"}},
  };
  // Streaming a null char pointer is undefined, hence the dash for unset variables.
  for (const Case& c : cases)
    EXPECT_EQ(ParsePreferredLanguages(c.language, c.lcAll, c.lang), c.expected)
        << (c.language ? c.language : "-") << " / " << (c.lcAll ? c.lcAll : "-") << " / "
        << (c.lang ? c.lang : "-");
}

TEST(Languages, ReadsTheEnvironmentUnlessTestsSetTheList)
{
  setenv("LANGUAGE", "nl_NL", 1);
  setenv("LC_ALL", "it_IT.UTF-8", 1);
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(GetPreferredLanguages(), (Tags{"nl-NL", "it-IT", "ja-JP"}));

  SetPreferredLanguages(Tags{"xx", "pt-BR"});
  EXPECT_EQ(GetPreferredLanguages(), (Tags{"xx", "pt-BR"}));

  // nullopt removes the override, so the environment is used again.
  SetPreferredLanguages(std::nullopt);
  EXPECT_EQ(GetPreferredLanguages(), (Tags{"nl-NL", "it-IT", "ja-JP"}));
}
