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

TEST(DemoFonts, EveryLanguageHasAFontWithAllItsCharacters)
{
  struct SMounted {
    vfs::Volume::CVolumePkf_Win8 volume{SR_CONTENT_DIR "/VFS/Data-Win8-Full"};
    SMounted() { volume.Mount(); }
    ~SMounted() { volume.Unmount(); }
  } content;
  const struct {
    const char* font;
    std::vector<const char*> languages;
  } cases[] = {
      {"Fonts/DejaVuSans.fnt", {"en", "de", "fr", "ru", "it", "es", "id", "ms", "pt-BR", "lt", "pl"}},
      {"Fonts/WenQuanYiMicroHei.fnt", {"ja", "ko", "zh-Hans", "zh-Hant"}},
  };
  for (const auto& c : cases) {
    CFont font;
    font.Load(c.font, false);
    // Only the characters the texts use, so the sheet stays small.
    EXPECT_LE(font.m_nSheetWidth * font.m_nSheetHeight, 512u * 512u) << c.font;
    uint32_t entries[CFont::kMaxEntries];
    for (const char* language : c.languages) {
      const std::vector<std::string> phrases = Phrases(ReadPackaged(std::string("Dictionaries/Startup_") + language + ".dix"));
      ASSERT_FALSE(phrases.empty()) << language;
      for (const std::string& text : phrases) {
        const int count = font.DecodeText(text.c_str(), 0, entries);
        for (int i = 0; i < count; ++i)
          EXPECT_TRUE(entries[i] < font.m_nGlyphs || entries[i] == CFont::kSpace) << c.font << " lacks a character of \"" << text << "\" at " << i;
      }
    }
  }
}

} // namespace
