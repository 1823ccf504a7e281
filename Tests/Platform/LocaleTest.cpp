#include "Platform/System/Locale.h"

#include <gtest/gtest.h>

using Platform::System::ResolveLocale;

TEST(Locale, ResolvesTagsToLocaleNamesAndEnglishLanguageNames)
{
  struct Case {
    const char* tag;
    const char* name;
    const char* english;
  };
  const Case cases[] = {
      {"en", "en-US", "English"},
      {"en-gb", "en-GB", "English"},
      {"EN_au", "en-AU", "English"},
      {"pt", "pt-BR", "Portuguese"},
      {"pt-PT", "pt-PT", "Portuguese"},
      {"es", "es-ES", "Spanish"},
      {"es-419", "es-419", "Spanish"},
      {"zh", "zh-CN", "Chinese (Simplified)"},
      {"zh-hant-tw", "zh-Hant-TW", "Chinese (Traditional)"},
      {"zh-HK", "zh-HK", "Chinese (Traditional)"},
      {"zh-Hans-SG", "zh-Hans-SG", "Chinese (Simplified)"},
      {"uk", "uk-UA", "Ukrainian"},
      {"sr-Latn", "sr-Latn", "Serbian"},
  };
  for (const Case& c : cases) {
    auto locale = ResolveLocale(c.tag);
    ASSERT_TRUE(locale) << c.tag;
    EXPECT_EQ(locale->name, c.name) << c.tag;
    EXPECT_EQ(locale->englishLanguageName, c.english) << c.tag;
  }
}

TEST(Locale, RefusesMalformedAndUnknownTags)
{
  for (const char* tag : {"", "-", "e", "english", "en--GB", "en-", "en GB", "é", "xx", "en-toolongsubtag"})
    EXPECT_FALSE(ResolveLocale(tag)) << tag;
}
