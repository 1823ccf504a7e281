// The bitmap fonts the build bakes into the demo content cover the texts of
// the languages they are meant for.
#include "ZarN/Font.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <gtest/gtest.h>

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

TEST(DemoFonts, EveryLanguageHasAFontWithAllItsCharacters)
{
  struct SMounted {
    vfs::Volume::CVolumePkf_Win8 volume{SR_CONTENT_DIR "/VFS/Data-Win8-Full"};
    SMounted() { volume.Mount(); }
    ~SMounted() { volume.Unmount(); }
  } content;
  const std::vector<const char*> alphabets = {"en", "de", "fr", "ru", "it", "es", "id", "ms", "pt-BR", "lt", "pl"};
  // The texts the player meets, each in every language of the demo.
  const std::vector<const char*> all = {"Startup", "LoadingScreen", "Restaurant01"};
  const struct {
    const char* font;
    std::vector<const char*> languages;
    std::vector<const char*> dictionaries;
  } cases[] = {
      {"Fonts/DejaVuSans.fnt", alphabets, all},
      {"Fonts/DejaVuSansBold.fnt", alphabets, all},
      // The greeting's font, for the start-up texts only.
      {"Fonts/WenQuanYiMicroHei.fnt", {"ja", "ko", "zh-Hans", "zh-Hant"}, {"Startup"}},
      {"Fonts/WenQuanYiMicroHei_ja.fnt", {"ja"}, all},
      {"Fonts/WenQuanYiMicroHei_ko.fnt", {"ko"}, all},
      {"Fonts/WenQuanYiMicroHei_zh-Hans.fnt", {"zh-Hans"}, all},
      {"Fonts/WenQuanYiMicroHei_zh-Hant.fnt", {"zh-Hant"}, all},
  };
  for (const auto& c : cases) {
    CFont font;
    font.Load(c.font, false);
    ASSERT_GT(font.m_nGlyphs, 0u) << c.font;
    // Only the characters the texts use, so the sheet stays small.
    EXPECT_LE(font.m_nSheetWidth * font.m_nSheetHeight, 512u * 512u) << c.font;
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
        for (const std::string& text : phrases) {
          const int count = font.DecodeText(text.c_str(), 0, entries);
          for (int i = 0; i < count; ++i)
            EXPECT_TRUE(entries[i] < font.m_nGlyphs || entries[i] == CFont::kSpace) << c.font << " lacks a character of \"" << text << "\" at " << i;
        }
      }
    }
  }
}

} // namespace
