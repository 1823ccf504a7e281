// The bitmap fonts the build bakes into the demo content cover the texts of
// the languages they are meant for, and those texts label what the screens
// show.
#include "ZarN/Font.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace vfs = Zarn::VirtualFileSystem;

std::string ReadPackaged(const std::string& path)
{
  vfs::CFile* file = vfs::Open(path.c_str());
  if (!file)
    return "";
  vfs::CScopedFile closer(file);
  std::string text(size_t(file->GetSize()), '\0');
  file->Read(text.data(), int(text.size()), true);
  return text;
}

// The phrase texts of a dictionary file.
std::vector<std::string> Phrases(const std::string& xml)
{
  std::vector<std::string> phrases;
  static const std::regex phrase("<Phrase[^>]*>([^<]*)</Phrase>");
  for (std::sregex_iterator it(xml.begin(), xml.end(), phrase), end; it != end; ++it)
    phrases.push_back((*it)[1]);
  return phrases;
}

// The phrase ids of a dictionary file, in order.
std::vector<std::string> PhraseIds(const std::string& xml)
{
  std::vector<std::string> ids;
  static const std::regex id("<Phrase ID=\"([^\"]*)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), id), end; it != end; ++it)
    ids.push_back((*it)[1]);
  return ids;
}

// The conversions of a text in order ("%d" gives 'd'), which the game fills.
std::string Conversions(const std::string& text)
{
  std::string conversions;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%')
      conversions += text[++i];
  return conversions;
}

// The demo's built content volume, mounted for the test.
struct SMountedContent {
  vfs::Volume::CVolumePkf_Win8 volume{SR_CONTENT_DIR "/VFS/Data-Win8-Full"};
  SMountedContent() { volume.Mount(); }
  ~SMountedContent() { volume.Unmount(); }
};

// The texts the player meets, each in every language of the demo.
const std::vector<const char*> kDictionaries = {"Startup", "LoadingScreen", "Restaurant01"};
const std::vector<const char*> kAlphabets = {"en", "de", "fr", "ru", "it", "es", "id", "ms", "pt-BR", "lt", "pl"};

std::vector<const char*> AllLanguages()
{
  std::vector<const char*> languages = kAlphabets;
  languages.insert(languages.end(), {"ja", "ko", "zh-Hans", "zh-Hant"});
  return languages;
}

TEST(DemoFonts, EveryLanguageHasAFontWithAllItsCharacters)
{
  SMountedContent content;
  const std::vector<const char*>& alphabets = kAlphabets;
  const std::vector<const char*>& all = kDictionaries;
  std::vector<const char*> labels = kDictionaries;
  labels.push_back("LootBox");
  labels.push_back("Buttons");
  const struct {
    const char* font;
    std::vector<const char*> languages;
    std::vector<const char*> dictionaries;
  } cases[] = {
      {"Fonts/DejaVuSans.fnt", alphabets, labels},
      {"Fonts/DejaVuSansBold.fnt", alphabets, labels},
      // The greeting's font, for the start-up texts and the loot-box screen.
      {"Fonts/WenQuanYiMicroHei.fnt", {"ja", "ko", "zh-Hans", "zh-Hant"}, {"Startup", "LootBox"}},
      {"Fonts/WenQuanYiMicroHei_ja.fnt", {"ja"}, all},
      {"Fonts/WenQuanYiMicroHei_ko.fnt", {"ko"}, all},
      {"Fonts/WenQuanYiMicroHei_zh-Hans.fnt", {"zh-Hans"}, all},
      {"Fonts/WenQuanYiMicroHei_zh-Hant.fnt", {"zh-Hant"}, all},
  };
  for (const auto& c : cases) {
    CFont font;
    font.Load(c.font, false);
    ASSERT_GT(font.m_nGlyphs, 0u) << c.font;
    // Only the characters the texts use, so the sheet stays within two
    // megabytes of coverage even with every demo restaurant's texts in all
    // fifteen languages.
    EXPECT_LE(font.m_nSheetWidth * font.m_nSheetHeight, 2048u * 1024u) << c.font;
    uint32_t entries[CFont::kMaxEntries];
    for (const char* dictionary : c.dictionaries) {
      const std::string table = ReadPackaged(std::string("Dictionaries/") + dictionary + ".dix");
      const std::vector<std::string> ids = PhraseIds(table);
      for (const char* language : c.languages) {
        const std::string file = std::string(dictionary) + "_" + language + ".dix";
        EXPECT_NE(table.find(">" + file + "<"), std::string::npos) << dictionary << " does not list " << language;
        const std::string texts = ReadPackaged("Dictionaries/" + file);
        EXPECT_EQ(PhraseIds(texts), ids) << file;
        const std::vector<std::string> phrases = Phrases(texts);
        ASSERT_FALSE(phrases.empty()) << file;
        for (const std::string& phrase : phrases) {
          // A "%d" is drawn as the number the game writes into it, a "%s"
          // may be one with its thousands grouped.
          std::string text = phrase;
          if (phrase.find("%d") != std::string::npos)
            text += "0123456789";
          if (phrase.find("%s") != std::string::npos)
            text += "0123456789,";
          const int count = font.DecodeText(text.c_str(), 0, entries);
          for (int i = 0; i < count; ++i)
            EXPECT_TRUE(entries[i] < font.m_nGlyphs || entries[i] == CFont::kSpace ||
                        entries[i] == CFont::kNoBreakSpace)
                << c.font << " lacks a character of \"" << text << "\" at " << i;
        }
      }
    }
  }
}

// The game fills a phrase's conversions with its own values: a translation
// keeps those of the English text, in order.
TEST(DemoFonts, EveryTranslationKeepsTheFormatOfItsEnglishText)
{
  SMountedContent content;
  const std::vector<const char*> languages = AllLanguages();
  std::vector<const char*> dictionaries = kDictionaries;
  dictionaries.push_back("Buttons");
  for (const char* dictionary : dictionaries) {
    const std::vector<std::string> english = Phrases(ReadPackaged(std::string("Dictionaries/") + dictionary + "_en.dix"));
    ASSERT_FALSE(english.empty()) << dictionary;
    for (const char* language : languages) {
      const std::string file = std::string(dictionary) + "_" + language + ".dix";
      const std::vector<std::string> texts = Phrases(ReadPackaged("Dictionaries/" + file));
      ASSERT_EQ(texts.size(), english.size()) << file;
      for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(Conversions(texts[i]), Conversions(english[i])) << file << ": \"" << texts[i] << "\"";
    }
  }
}

// Every number on the demo's level-start and result screens has its label,
// and every text of those screens reads in each language the restaurant's
// dictionary lists, or each language of the dialogs' own dictionary for the
// texts it gives.
TEST(DemoFonts, TheLevelStartAndResultNumbersHaveLabelsInEveryLanguage)
{
  SMountedContent content;
  const std::string table = ReadPackaged("Dictionaries/Restaurant01.dix");
  const std::vector<std::string> ids = PhraseIds(table);
  std::vector<std::string> files;
  static const std::regex file("<File Language=\"[^\"]*\">([^<]*)</File>");
  for (std::sregex_iterator it(table.begin(), table.end(), file), end; it != end; ++it)
    files.push_back((*it)[1]);
  ASSERT_EQ(files.size(), kAlphabets.size() + 4);
  const std::vector<const char*> counts = {"RESULT_EARNINGS", "ENV_INFO_TIPS",       "RESULT_SERVED",
                                           "RESULT_LOST",     "RESULT_EARNED_TODAY", "RESULT_BALANCE"};
  std::vector<const char*> withBonus = counts;
  withBonus.push_back("RESULT_BONUS");
  const struct {
    const char* layout;
    std::vector<const char*> labels;
  } cases[] = {{"LevelStart", {"YOUR_GOAL"}}, {"WinScreen", withBonus}, {"WinScreenNoBonus", counts},
               {"LoseScreen", counts}};
  static const std::regex phraseId("<PhraseID Type=\"string\">([^<]*)</PhraseID>");
  static const std::regex plain("<Text Type=\"string\">([^<]*)</Text>");
  static const std::regex buttonsPhrase(
      "<Asset Type=\"Asset\">Dictionary:Buttons</Asset>\\s*<PhraseID Type=\"string\">([^<]*)</PhraseID>");
  const std::vector<std::string> buttonIds = PhraseIds(ReadPackaged("Dictionaries/Buttons.dix"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    const std::string layout = ReadPackaged(std::string("Layouts/") + c.layout + ".2dl");
    ASSERT_FALSE(layout.empty());
    std::vector<std::string> phrases, ownPhrases;
    for (std::sregex_iterator it(layout.begin(), layout.end(), phraseId), end; it != end; ++it)
      phrases.push_back((*it)[1]);
    // The screens' own phrases (the lost title) come from the dialogs'
    // dictionary; the rest from the restaurant's.
    for (std::sregex_iterator it(layout.begin(), layout.end(), buttonsPhrase), end; it != end; ++it)
      ownPhrases.push_back((*it)[1]);
    for (const char* label : c.labels)
      EXPECT_NE(std::find(phrases.begin(), phrases.end(), label), phrases.end()) << label;
    // Plain texts are only the numbers the game writes over.
    for (std::sregex_iterator it(layout.begin(), layout.end(), plain), end; it != end; ++it)
      EXPECT_TRUE(std::regex_match((*it)[1].str(), std::regex("[0-9]*"))) << (*it)[1];
    for (const std::string& phrase : ownPhrases) {
      const size_t index = size_t(std::find(buttonIds.begin(), buttonIds.end(), phrase) - buttonIds.begin());
      ASSERT_LT(index, buttonIds.size()) << phrase;
      for (const char* language : AllLanguages()) {
        const std::vector<std::string> texts =
            Phrases(ReadPackaged(std::string("Dictionaries/Buttons_") + language + ".dix"));
        ASSERT_EQ(texts.size(), buttonIds.size()) << language;
        EXPECT_FALSE(texts[index].empty()) << phrase << " in " << language;
      }
    }
    for (const std::string& phrase : phrases) {
      if (std::find(ownPhrases.begin(), ownPhrases.end(), phrase) != ownPhrases.end())
        continue;
      const size_t index = size_t(std::find(ids.begin(), ids.end(), phrase) - ids.begin());
      ASSERT_LT(index, ids.size()) << phrase;
      for (const std::string& name : files) {
        const std::vector<std::string> texts = Phrases(ReadPackaged("Dictionaries/" + name));
        ASSERT_EQ(texts.size(), ids.size()) << name;
        EXPECT_FALSE(texts[index].empty()) << phrase << " in " << name;
      }
    }
  }
}

// The achievements list names each row by the phrases the configuration
// gives; the demo's dictionaries hold every one of them.
TEST(DemoFonts, EveryDemoAchievementHasItsTitleAndDescription)
{
  SMountedContent content;
  const std::string achievements = ReadPackaged("Configs/Achievements.xml");
  const std::vector<std::string> ids = PhraseIds(ReadPackaged("Dictionaries/Restaurant01.dix"));
  static const std::regex entry("<Achievement [^>]*>");
  static const std::regex title("TitleID=\"([^\"]*)\"");
  static const std::regex description("NameID=\"([^\"]*)\"");
  int count = 0;
  for (std::sregex_iterator it(achievements.begin(), achievements.end(), entry), end; it != end; ++it, ++count) {
    const std::string element = it->str();
    for (const std::regex* attribute : {&title, &description}) {
      std::smatch match;
      ASSERT_TRUE(std::regex_search(element, match, *attribute)) << element;
      EXPECT_NE(std::find(ids.begin(), ids.end(), match[1].str()), ids.end()) << match[1];
    }
  }
  EXPECT_GT(count, 0);
  EXPECT_NE(std::find(ids.begin(), ids.end(), "HIDDEN_ACHIEVEMENT"), ids.end());
}

// The slot machine draws each message from four phrases of a kind; the
// player would otherwise read the phrase ids.
// Phrases shown as they are, with no conversion filled: each has a text in
// every language, or the player would read its id.
void ExpectPlainTextInEveryLanguage(const std::vector<std::string>& wanted)
{
  const std::vector<std::string> ids = PhraseIds(ReadPackaged("Dictionaries/Restaurant01.dix"));
  for (const char* language : AllLanguages()) {
    const std::vector<std::string> texts =
        Phrases(ReadPackaged(std::string("Dictionaries/Restaurant01_") + language + ".dix"));
    ASSERT_EQ(texts.size(), ids.size()) << language;
    for (const std::string& id : wanted) {
      const size_t index = size_t(std::find(ids.begin(), ids.end(), id) - ids.begin());
      ASSERT_LT(index, ids.size()) << id;
      EXPECT_FALSE(texts[index].empty()) << id << " in " << language;
      EXPECT_EQ(texts[index].find('%'), std::string::npos) << id << " in " << language;
    }
  }
}

TEST(DemoFonts, EverySlotMachineMessageHasItsTextInEveryLanguage)
{
  SMountedContent content;
  std::vector<std::string> ids;
  for (const char* kind : {"WELCOME", "SPIN", "NOTHING", "NO_COINS", "WIN_SMALL", "WIN_MEDIUM", "WIN_BIG"})
    for (int n = 1; n <= 4; ++n)
      ids.push_back(std::string("CASINO_") + kind + "_" + std::to_string(n));
  ExpectPlainTextInEveryLanguage(ids);
}

// The update question's message box and the newsletter mail.
TEST(DemoFonts, TheUpdateQuestionAndTheNewsletterMailHaveTheirTextsInEveryLanguage)
{
  SMountedContent content;
  ExpectPlainTextInEveryLanguage({"UPDATE_AVAILABLE_TITLE", "UPDATE_AVAILABLE_MESSAGE", "UPDATE_AVAILABLE_YES",
                                  "UPDATE_AVAILABLE_NO", "SUBSCRIPTION_MAIL_TITLE", "SUBSCRIPTION_MAIL_BODY"});
}

// The restaurant information writes its special values with the separator
// of the player's language: one character, or the phrase id would show.
TEST(DemoFonts, EveryLanguageHasOneDecimalSeparator)
{
  SMountedContent content;
  const std::vector<std::string> ids = PhraseIds(ReadPackaged("Dictionaries/Restaurant01.dix"));
  const size_t index = size_t(std::find(ids.begin(), ids.end(), "LOC_STATISTICS_DECIMAL") - ids.begin());
  ASSERT_LT(index, ids.size());
  const std::vector<const char*> languages = AllLanguages();
  for (const char* language : languages) {
    const std::vector<std::string> texts =
        Phrases(ReadPackaged(std::string("Dictionaries/Restaurant01_") + language + ".dix"));
    ASSERT_EQ(texts.size(), ids.size()) << language;
    EXPECT_TRUE(texts[index] == "." || texts[index] == ",") << language << ": \"" << texts[index] << "\"";
  }
}

} // namespace
