/*
 * Checks the shared text services object and the tables it hands out. CreateTextServices sets a
 * global pointer, the getters make their object on first use and return the same one afterwards,
 * and ReleaseTextServices frees them and clears the pointer, so a test that releases midway has to
 * create the services again. Replacements and sprites keep the first record of a name and ignore
 * later ones. The colour names and the error factory are tested on their own, without services.
 */
#include "Tests/Common/FatalCatcher.h"

#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/NamedColors.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/TextServices.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;

class TextServicesTest : public ::testing::Test {
protected:
  void SetUp() override { services = CreateTextServices(); }
  void TearDown() override { ReleaseTextServices(); }
  TextServices* services = nullptr;
};

TEST_F(TextServicesTest, GettersMakeTheirObjectOnce)
{
  EXPECT_EQ(g_pTextServices, services);
  // The slot is public and stays null until its getter runs, so code that reads it directly has to
  // expect null.
  EXPECT_EQ(services->namedColors, nullptr);
  NamedColors* colors = services->GetNamedColors();
  EXPECT_EQ(colors->Size(), size_t(NamedColors::kCount)); // filled on creation
  EXPECT_EQ(services->GetNamedColors(), colors);
  EXPECT_EQ(services->GetFonts(), services->GetFonts());
  EXPECT_EQ(services->GetReplacements(), services->GetReplacements());
  EXPECT_EQ(services->GetSprites(), services->GetSprites());
  EXPECT_EQ(services->GetFontMetricsCache(), services->GetFontMetricsCache());
  EXPECT_EQ(services->GetGlyphs(), services->GetGlyphs());
}

TEST_F(TextServicesTest, FirstReplacementForANameStays)
{
  ReplacementCache* replacements = services->GetReplacements();
  replacements->AddDefaults();
  // AddDefaults has already taken this name, so the plain space is dropped and the look-up gives
  // the no-break space, C2 A0 in UTF-8.
  replacements->Add("nbsp", AttributedText(" ", {}));
  AttributedText out("old", {});
  EXPECT_TRUE(replacements->Lookup("nbsp", out));
  EXPECT_EQ(out.text, "\xC2\xA0");
  EXPECT_TRUE(replacements->Lookup("new-line", out));
  EXPECT_EQ(out.text, "\n");
  EXPECT_TRUE(replacements->Lookup("zwsp", out));
  EXPECT_EQ(out.text, "\xE2\x80\x8B");
  EXPECT_FALSE(replacements->Lookup("NBSP", out)); // names are case-sensitive
  // A failed look-up leaves the output as it was, here the result of the one before.
  EXPECT_EQ(out.text, "\xE2\x80\x8B");
}

TEST_F(TextServicesTest, IndexedRegistryKeepsTheFirstRecordOfAKey)
{
  SpriteRegistry* sprites = services->GetSprites();
  SpriteRecord coin;
  coin.aspect = 2;
  EXPECT_EQ(sprites->Find("coin"), -1);
  EXPECT_EQ(sprites->Add("coin", coin), 0);
  EXPECT_EQ(sprites->Add("star", SpriteRecord()), 1);
  // A duplicate gets -1, uses up no index and overwrites nothing, so the aspect of 2 survives.
  EXPECT_EQ(sprites->Add("coin", SpriteRecord()), -1);
  EXPECT_EQ(sprites->Size(), 2);
  EXPECT_EQ(sprites->Find("coin"), 0);
  EXPECT_EQ((*sprites)[0].aspect, 2.0f);
}

TEST_F(TextServicesTest, ReleaseFreesEverySlotAndANewStartIsFresh)
{
  // These two slots are filled by hand, and the services own what is put there: the release frees
  // it.
  services->parser = new AttributedTextParser();
  services->errors = new ErrorFactory();
  services->GetNamedColors();
  services->GetReplacements()->AddDefaults();
  services->GetSprites()->Add("coin", SpriteRecord());
  services->GetFonts()->Add("Main", nullptr);
  services->GetFontMetricsCache()->Add({0, 12}, Zarn::Font::FontMetrics());
  services->GetGlyphs()->Add(Zarn::Font::GlyphKey(), Zarn::Font::GlyphSprite());
  services->GetLengthUnits();
  ReleaseTextServices();
  EXPECT_EQ(g_pTextServices, nullptr);
  ReleaseTextServices(); // nothing to release

  // The old pointer dangles after the release, so the member is set anew for the checks below.
  services = CreateTextServices();
  EXPECT_EQ(services->parser, nullptr);
  EXPECT_EQ(services->errors, nullptr);
  EXPECT_EQ(services->lengthUnits, nullptr);
  EXPECT_EQ(services->GetSprites()->Size(), 0);
  EXPECT_EQ(services->GetFonts()->Find("Main"), -1);
  EXPECT_EQ(services->GetFontMetricsCache()->Size(), 0);
  EXPECT_EQ(services->GetGlyphs()->Size(), 0);
  AttributedText out;
  // The defaults come from AddDefaults, so a fresh cache does not know them.
  EXPECT_FALSE(services->GetReplacements()->Lookup("nbsp", out));
  // The parser made after the release still answers its feature.
  services->parser = new AttributedTextParser();
  Zarn::Interface* parser = services->parser;
  // The registration of the parser class has to outlast the services, or this query would find
  // nothing.
  EXPECT_NE(parser->Query<IBaseAttributeTextParser>(), nullptr);
}

TEST(NamedColors, ExactNames)
{
  NamedColors colors;
  // Unlike the table from GetNamedColors, one made directly has to be filled by its user.
  colors.Fill();
  EXPECT_EQ(colors.Size(), 148u);
  // Red is in the low byte, so rebecca-purple, 66 33 99 in RGB order, reads 0xFF993366. Names are
  // lower case with hyphens between words, and a near miss in case, space or hyphen finds nothing.
  const struct { const char* name; bool found; uint32_t color; } cases[] = {
      {"red", true, 0xFF0000FF}, {"Red", false, 0}, {"RED", false, 0}, {"", false, 0},
      {"rebecca-purple", true, 0xFF993366}, {"light-blue", true, 0xFFE6D8AD}, {"lightblue", false, 0},
      {"alice-blue", true, 0xFFFFF8F0}, {"yellow-green", true, 0xFF32CD9A}, {" red", false, 0},
      {"medium-aqua-marine", true, 0xFFAACD66}, {"mediumaquamarine", false, 0},
  };
  for (const auto& c : cases) {
    // This value is no case's answer, so it proves that a miss writes nothing.
    uint32_t color = 0x12345678;
    EXPECT_EQ(colors.Find(c.name, &color), c.found) << c.name;
    EXPECT_EQ(color, c.found ? c.color : 0x12345678u) << c.name;
  }
}

TEST(NamedColors, AliasesAgree)
{
  NamedColors colors;
  colors.Fill();
  const std::pair<const char*, const char*> pairs[] = {
      {"gray", "grey"}, {"light-slate-gray", "light-slate-grey"}, {"aqua", "cyan"}, {"fuchsia", "magenta"},
      {"dark-gray", "dark-grey"}, {"dim-gray", "dim-grey"},
  };
  for (const auto& [a, b] : pairs) {
    // The starting values differ, so the comparison fails if both finds succeed without writing.
    uint32_t first = 0, second = 1;
    ASSERT_TRUE(colors.Find(a, &first) && colors.Find(b, &second)) << a;
    EXPECT_EQ(first, second) << a;
  }
}

} // namespace

namespace {

TEST(ErrorFactory, MakingAnErrorBeforeACreatorIsInstalledIsFatal)
{
  const Zarn::Text::ErrorFactory errors;
  EXPECT_FALSE(errors.IsInstalled());
  // The fatal text quotes the message that was to be shown, so the cause is not lost with the
  // missing creator.
  SR_EXPECT_FATAL(errors.MakeError("Tags are not balanced"), "No error attribute creator for \"Tags are not balanced\"");
}

} // namespace
