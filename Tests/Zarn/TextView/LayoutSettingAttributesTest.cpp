/*
 * Parses one tag at a time with Make, applies the attribute to settings of a known size and
 * compares the fields it changed. Trouble shows up in two places: text that cannot be parsed
 * becomes an error attribute whose message ErrorOf reads, while an oversized value or an unknown
 * font is found only on application and goes to the reporter. The reporter gathers everything said
 * within a test, so it is cleared before each case that counts its reports.
 */
#include "Tests/Zarn/TextView/MarkupTestSupport.h"

#include "ZarN/TextView/LayoutSettingAttributes.h"

namespace {

using namespace Zarn::Text;
using TextTest::MarkupTest;

LayoutSettings Sized(uint32_t size)
{
  LayoutSettings settings;
  settings.size = size;
  return settings;
}

class LayoutSettingAttributes : public MarkupTest {};

TEST_F(LayoutSettingAttributes, SizeAndLetterSpacingTruncateUnderTheEnclosingSize)
{
  // An em is the enclosing size: "1.5em" under 24 gives 36, and "0.5em" under 7 gives 3.5, kept as
  // 3. In the letter-spacing rows the size column repeats the enclosing size, since spacing must
  // leave it alone. An empty size is 0 and not an error.
  const struct {
    const char* tag;
    const char* value;
    uint32_t enclosing;
    uint32_t size, letterSpacing;
  } cases[] = {
      {"size", "24", 10, 24, 0},          {"size", "1.5em", 24, 36, 0},      {"size", "0.9em", 10, 9, 0},
      {"size", "1.9", 10, 1, 0},          {"size", "", 10, 0, 0},            {"letter-spacing", "0.5em", 7, 7, 3},
      {"letter-spacing", "2.9", 7, 7, 2}, {"letter-spacing", "1px", 7, 7, 1},
  };
  for (const auto& c : cases) {
    const LayoutSettings out = ApplyLayout(Make(c.tag, c.value), Sized(c.enclosing));
    EXPECT_EQ(out.size, c.size) << c.tag << ":" << c.value;
    EXPECT_EQ(out.letterSpacing, c.letterSpacing) << c.tag << ":" << c.value;
  }
}

// A size whose glyphs could never fit the glyph sheet stops at its side.
TEST_F(LayoutSettingAttributes, AHugeSizeStopsAtTheGlyphSheetsSide)
{
  // The limit applies to the measured pixels and not to the written number: "100em" under 12 comes
  // to 1200 and is cut like "513", the first whole size past the limit.
  for (const char* value : {"4294967295", "60000", "513", "100em"}) {
    reporter.reports.clear();
    EXPECT_EQ(ApplyLayout(Make("size", value), Sized(12)).size, kMaxGlyphPixels) << value;
    // Asserted, since the next line reads the first report and must not run on an empty list.
    ASSERT_EQ(reporter.reports.size(), 1u) << value;
    EXPECT_NE(reporter.reports[0].find("cannot fit the glyph sheet; 512 used"), std::string::npos);
  }
  reporter.reports.clear();
  // The limit itself is a legal size, taken without a report.
  EXPECT_EQ(ApplyLayout(Make("size", "512"), Sized(12)).size, 512u);
  EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(LayoutSettingAttributes, LineMeasuresTakeMultiplesOrPixels)
{
  // Only the suffix "x" makes a measure relative. An em is turned into pixels at once, so "2em"
  // under 15 is stored as 30 in pixel mode, and a lone "x" counts as a multiple of 0.
  const struct {
    const char* tag;
    const char* value;
    int32_t mode;
    float amount;
  } cases[] = {
      {"line-height", "1.2x", kModeRelative, 1.2f}, {"line-height", "30", kModePixels, 30},
      {"line-height", "2em", kModePixels, 30},      {"line-height", "x", kModeRelative, 0},
      {"line-height", "7.x", kModeRelative, 7},     {"line-spacing", "0.5x", kModeRelative, 0.5f},
      {"line-spacing", "0.25", kModePixels, 0.25f}, {"line-spacing", "1em", kModePixels, 15},
  };
  for (const auto& c : cases) {
    const LayoutSettings out = ApplyLayout(Make(c.tag, c.value), Sized(15));
    const bool height = std::string(c.tag) == "line-height";
    EXPECT_EQ(height ? out.lineHeightMode : out.lineSpacingMode, c.mode) << c.tag << ":" << c.value;
    EXPECT_FLOAT_EQ(height ? out.lineHeight : out.lineSpacing, c.amount) << c.tag << ":" << c.value;
    // The measure the tag does not name must keep the mode 0 it had before.
    EXPECT_EQ(height ? out.lineSpacingMode : out.lineHeightMode, 0) << c.tag << ":" << c.value;
  }
}

TEST_F(LayoutSettingAttributes, BadValuesGiveTheirMessages)
{
  // Lower-case letters after the number are read as a suffix and named when unknown, so "2xx" is
  // not taken for the multiple "2x". A blank, an upper-case letter or "!" ends the length early
  // and leaves text over, which is why those messages name no unit.
  const struct {
    const char* tag;
    const char* value;
    const char* message;
  } cases[] = {
      {"size", "24pt", "FontSizeAttribute: Could not parse size: 24pt. No unit pt"},
      {"size", "24 px", "FontSizeAttribute: Could not parse size: 24 px. Length expected"},
      {"size", "-3", "FontSizeAttribute: Could not parse size: -3. Length expected"},
      {"size", "2x", "FontSizeAttribute: Could not parse size: 2x. No unit x"},
      {"line-height", "1 x", "LineHeightAttribute: Could not parse height: 1 x"},
      {"line-height", "2pt", "LineHeightAttribute: Could not parse height: 2pt. No unit pt"},
      {"line-spacing", "2xx", "LineSpacingAttribute: Could not parse spacing: 2xx. No unit xx"},
      {"line-spacing", "2X", "LineSpacingAttribute: Could not parse spacing: 2X"},
      {"letter-spacing", "2x", "LetterSpacingAttribute: Could not parse spacing: 2x. No unit x"},
      {"letter-spacing", "2!", "LetterSpacingAttribute: Could not parse spacing: 2!"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(Make(c.tag, c.value)), c.message) << c.tag << ":" << c.value;
}

TEST_F(LayoutSettingAttributes, FontByNameOrReported)
{
  FontRegistry* fonts = g_pTextServices->GetFonts();
  // Added first so that the expected id belongs to the second font: a lookup that just gave the
  // first entry would fail.
  fonts->Add("Menu-Regular", nullptr);
  const int32_t bold = fonts->Add("Menu Bold", nullptr);

  LayoutSettings out = ApplyLayout(Make("font", "Menu Bold"), Sized(12)); // blanks are part of the name
  EXPECT_EQ(out.font, bold);
  EXPECT_TRUE(reporter.reports.empty());

  // Starts from a font already set, to show that an unknown name keeps the enclosing font instead
  // of resetting it.
  LayoutSettings before = Sized(12);
  before.font = bold;
  out = ApplyLayout(Make("font", "Nope"), before);
  EXPECT_EQ(out.font, bold);
  EXPECT_EQ(reporter.reports, std::vector<std::string>{"No font with name 'Nope'"});

  // The report keeps 127 characters.
  reporter.reports.clear();
  // Uncut, this message would have 220 characters: 19 up to the opening quote, 200 of the name and
  // the closing quote.
  ApplyLayout(Make("font", std::string(200, 'n').c_str()), before);
  ASSERT_EQ(reporter.reports.size(), 1u);
  EXPECT_EQ(reporter.reports[0].size(), 127u);
}

TEST_F(LayoutSettingAttributes, UnderlineWhateverTheValue)
{
  for (const char* tag : {"u", "underline"})
    for (const char* value : {"", "no", "0"}) {
      // One attribute has to answer both queries, for layout and for style; with the layout
      // feature alone, ApplyStyle would find nothing to apply.
      const AttributeRef underline = Make(tag, value);
      EXPECT_TRUE(ApplyLayout(underline).underline) << tag << ":" << value;
      EXPECT_NE(underline->Query<StyleSettingsAttribute>(), nullptr);
    }
}

} // namespace
