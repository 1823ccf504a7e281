/*
 * Checks how a redeem code becomes pixels and which font draws it. The pixel tests write small
 * fonts to disk, draw with DrawTextPixels into a four-byte-per-pixel buffer and read back its
 * colours and alpha. The font tests register fonts with the text services and ask FindCodeFont for
 * one, or bake the content's fonts and look for each placeholder's characters in them. The text
 * services are global, so the test that creates them also releases them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Src/Dialogs/Wallet/ovRedeemCodeTexture.h"
#include "Tests/Ovenfly/CodeFontSupport.h"
#include "Tools/ByteOut.h"
#include "Tools/Font/FontBaker.h"
#include "Tools/Font/VefoWriter.h"
#include "ZarN/TextView/Unicode.h"
#include "ZarN/TextView/TextServices.h"

namespace {

using Ovenfly::DrawTextPixels;

// The box is 96 by 64 pixels of 4 bytes, so the buffer holds 24576 bytes.
constexpr int kCodeWidth = 96;
constexpr int kCodeHeight = 64;
constexpr unsigned kCodeSize = 20;

class RedeemCodePixels : public ::testing::Test {
protected:
  void SetUp() override
  {
    font = MakeCodeFont("redeem_code_pixels");
    ASSERT_NE(font->Query<Zarn::Font::IBasicFont>(), nullptr);
  }
  // Returns where the pen ended, in pixels from the left edge. The buffer is not reset between
  // calls, so clearing old text is left to DrawTextPixels.
  int Draw(const std::u16string& text)
  {
    return DrawTextPixels(pixels.data(), kCodeWidth, kCodeHeight, text, *font->Query<Zarn::Font::IBasicFont>(),
                          kCodeSize, color);
  }
  // The alpha of the pixel.
  int At(int x, int y) const { return pixels[(size_t(y) * kCodeWidth + size_t(x)) * 4 + 3]; }
  // Columns holding any drawn pixel.
  int Columns() const
  {
    int count = 0;
    for (int x = 0; x < kCodeWidth; ++x)
      for (int y = 0; y < kCodeHeight; ++y)
        if (At(x, y)) {
          // One drawn pixel is enough for the column, so the break keeps it from being counted
          // again.
          ++count;
          break;
        }
    return count;
  }

  std::unique_ptr<Zarn::Font::ZarnVectorFont> font;
  // Filled with a value other than 0, so a pixel that reads 0 afterwards was really cleared by the
  // drawing.
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kCodeWidth) * kCodeHeight * 4, 0xEE);
  Ulmara::RGBA color{10, 20, 30, 128};
};

TEST_F(RedeemCodePixels, TheTextStartsAtTheLeftAndThePenAdvancesPerDrawnGlyph)
{
  // The width of one glyph is the unit for the table: "A?B" ends at two units because the font has
  // no "?", and a glyph that is not drawn does not move the pen.
  const int one = Draw(u"A");
  ASSERT_GT(one, 0);
  const struct {
    std::u16string text;
    int end;
  } cases[] = {{u"", 0}, {u"AB", 2 * one}, {u"A?B", 2 * one}, {u"AB|", 3 * one}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Draw(c.text), c.end);
    // Starts at the end of the text, so for the empty text the whole box must have been cleared.
    for (int x = c.end; x < kCodeWidth; ++x)
      for (int y = 0; y < kCodeHeight; ++y)
        ASSERT_EQ(At(x, y), 0) << "cleared beyond the text at " << x << "," << y;
  }
  Draw(u"A");
  // Index of the pixel in row 30 at half the glyph's width, a spot well inside the "A", where the
  // coverage is full.
  const size_t middle = (size_t(kCodeHeight / 2 - 2) * kCodeWidth + size_t(one / 2)) * 4;
  EXPECT_EQ(pixels[middle + 0], 10);
  EXPECT_EQ(pixels[middle + 1], 20);
  EXPECT_EQ(pixels[middle + 2], 30);
  EXPECT_EQ(pixels[middle + 3], 128) << "full coverage takes the colour's alpha";
  EXPECT_EQ(At(0, 0), 0);
}

TEST_F(RedeemCodePixels, ATextLongerThanTheBoxStopsAtItsEdge)
{
  // Fifty glyphs need far more than 96 pixels; the pen's end is cut to the box width, and more
  // than 48 columns must hold ink.
  EXPECT_EQ(Draw(std::u16string(50, u'W')), kCodeWidth);
  EXPECT_GT(Columns(), kCodeWidth / 2);
}

// A "V" as a triangle, wide at its top and pointed at the baseline.
std::unique_ptr<Zarn::Font::ZarnVectorFont> MakeWedgeFont(const std::string& folder)
{
  Tools::SVefoFont wedge;
  Tools::SVefoGlyph g;
  g.code = 'V';
  g.advance = 0.8f;
  g.left = 0.05f;
  g.top = 0.7f;
  g.width = 0.7f;
  g.height = 0.7f;
  g.commands = {0, 1, 1, 1};
  g.points = {0, 32767, 32767, 32767, 16383, 0, 0, 32767};
  wedge.glyphs.push_back(g);
  const std::string path = MakeTestDir(folder) + "/wedge.vefo";
  std::string error;
  EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(wedge), error)) << error;
  // The volume has to be in place while the constructor opens the file; the font is used after the
  // volume has gone.
  ScopedDiskVolume disk;
  return std::make_unique<Zarn::Font::ZarnVectorFont>(path.c_str());
}

// The box draws with the kept style's font unless it lacks a glyph of the
// text (a placeholder in another script): then with a font that has them
// all, and with the kept one when none does.
TEST(RedeemCodeFonts, TheBoxTakesAFontThatDrawsEveryGlyphOfTheText)
{
  // Services left over from another test would bring their own fonts and change which one is
  // found.
  ASSERT_EQ(Zarn::Text::g_pTextServices, nullptr);
  const auto write = [](const char* folder, uint32_t missing) {
    const std::string path = MakeTestDir(folder) + "/code.vefo";
    std::string error;
    EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(BoxVectorFont(missing)), error)) << error;
    ScopedDiskVolume disk;
    return std::make_unique<Zarn::Font::ZarnVectorFont>(path.c_str());
  };
  // Each font lacks one character: the kept one has no "K", the other no "?". So "KA" needs the
  // other font, and "K?" is whole in neither.
  const auto kept = write("redeem_code_kept", 'K'), other = write("redeem_code_other", '?');
  Zarn::Text::FontRegistry* fonts = Zarn::Text::CreateTextServices()->GetFonts();
  // Added before the kept font, so the kept one winning for "AB|" comes from its name and not from
  // the order of adding.
  fonts->Add("other|normal", other.get());
  fonts->Add(Ovenfly::CRedeemCodeTexture::kFontName, kept.get());
  auto* keptFont = kept->Query<Zarn::Font::IBasicFont>();
  auto* otherFont = other->Query<Zarn::Font::IBasicFont>();
  EXPECT_EQ(Ovenfly::FindCodeFont(u"AB|"), keptFont);
  EXPECT_EQ(Ovenfly::FindCodeFont(u"KA"), otherFont) << "the kept font has no K";
  EXPECT_EQ(Ovenfly::FindCodeFont(u"K?"), keptFont) << "no font has both";
  // The registry was given plain pointers, so the services go before the two fonts are destroyed
  // at the end of the test. Without services FindCodeFont gives null.
  Zarn::Text::ReleaseTextServices();
  EXPECT_EQ(Ovenfly::FindCodeFont(u"A"), nullptr);
}

// The box's placeholder in every language has all its glyphs in one of the
// vector fonts the content build bakes, so the box can draw it whole.
TEST(RedeemCodeFonts, ThePlaceholderOfEveryLanguageIsWholeInOneVectorFont)
{
  const std::string demo = std::string(SR_SOURCE_DIR) + "/Content/Data/";
  std::vector<std::set<uint32_t>> fonts;
  for (const char* file : {"DejaVuSans.vefo.font", "WenQuanYiMicroHei.vefo.font"}) {
    std::ifstream in(demo + "Fonts/" + file);
    ASSERT_TRUE(in.good()) << file;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    Tools::SFontBake bake;
    Tools::SVefoFont baked;
    std::string error;
    ASSERT_TRUE(Tools::ParseFontBake(text, demo + "Fonts", bake, error)) << error;
    ASSERT_TRUE(Tools::BakeVectorFont(bake, baked, error)) << file << ": " << error;
    // One set of character codes per font. They are kept apart because a placeholder spread over
    // two fonts does not count as whole.
    std::set<uint32_t>& codes = fonts.emplace_back();
    for (const Tools::SVefoGlyph& glyph : baked.glyphs)
      codes.insert(glyph.code);
  }
  // The group captures everything up to the next "<", which is the placeholder's text.
  const std::regex phrase(R"re(<Phrase ID="REDEEM_TYPE_CODE">([^<]*)</Phrase>)re");
  int languages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(demo + "Dictionaries")) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Restaurant01_", 0) != 0)
      continue;
    std::ifstream in(entry.path());
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::smatch found;
    // A dictionary without the phrase is passed over and not counted as a language.
    if (!std::regex_search(text, found, phrase))
      continue;
    ++languages;
    const std::string placeholder = found[1];
    bool whole = false;
    for (const std::set<uint32_t>& codes : fonts) {
      bool all = true;
      // Utf8Read returns the number of bytes it used, so the loop goes by character and not by
      // byte. It stops at the first character the font lacks.
      for (const char* at = placeholder.c_str(); *at && all;) {
        uint32_t code = 0;
        at += Zarn::Text::Utf8Read(at, &code);
        all = codes.count(code) > 0;
      }
      whole = whole || all;
    }
    EXPECT_TRUE(whole) << name << ": " << placeholder;
  }
  // Without this the test would pass with nothing checked if the folder held no matching
  // dictionary.
  EXPECT_GE(languages, 15);
}

// Textures take their rows bottom first, so the text is stored that way
// to be shown upright.
TEST(RedeemCodeRows, TheTextIsStoredBottomRowFirst)
{
  const auto font = MakeWedgeFont("redeem_code_rows");
  auto* basic = font->Query<Zarn::Font::IBasicFont>();
  ASSERT_NE(basic, nullptr);
  std::vector<uint8_t> pixels(size_t(kCodeWidth) * kCodeHeight * 4);
  ASSERT_GT(DrawTextPixels(pixels.data(), kCodeWidth, kCodeHeight, u"V", *basic, 40, {255, 255, 255, 255}), 0);
  // The -1 marks rows not yet found; row 0 is a valid result.
  int widestRow = -1, widest = 0, firstInked = -1, lastInked = -1;
  for (int y = 0; y < kCodeHeight; ++y) {
    int inked = 0;
    // Pixels above half alpha count as inked, so faint edge pixels do not widen a row.
    for (int x = 0; x < kCodeWidth; ++x)
      inked += pixels[(size_t(y) * kCodeWidth + size_t(x)) * 4 + 3] > 127;
    if (inked == 0)
      continue;
    if (firstInked < 0)
      firstInked = y;
    lastInked = y;
    // Strictly greater, so of several equally wide rows the first is kept.
    if (inked > widest)
      widest = inked, widestRow = y;
  }
  ASSERT_LT(firstInked, lastInked);
  // If the ink ran from row 10 to row 38, the widest row would have to lie beyond row 24. Stored
  // top row first, the wide end would come before the middle.
  EXPECT_GT(widestRow, (firstInked + lastInked) / 2) << "the wide top of the V is in the later rows";
}

} // namespace
