/*
 * Checks both halves of a shadow: the layout settings take offsets and blur radii, the style
 * settings take colors. Apply runs one parsed attribute over both, and the entries correspond by
 * index. Layers are stored in the reverse of their written order, and written neighbours with the
 * same offset and color become one shadow with several radii. Malformed text gives an error
 * attribute, whereas a blur that is too large is cut on application and reported.
 */
#include "Tests/Zarn/TextView/MarkupTestSupport.h"

#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/ShadowAttribute.h"

namespace {

using namespace Zarn::Text;
using TextTest::MarkupTest;

class ShadowAttributeTest : public MarkupTest {
protected:
  struct Applied {
    std::vector<LayoutShadow> shadows;
    std::vector<uint32_t> colors;
  };
  Applied Apply(const char* value, uint32_t size = 30)
  {
    const AttributeRef shadow = Make("shadow", value);
    LayoutSettings settings;
    settings.size = size;
    settings.shadows = {LayoutShadow{9, 9, {9}}}; // an enclosing shadow goes
    StyleSettings style;
    // A color left from an enclosing shadow, which must be replaced and not added to, or the two
    // lists would no longer match.
    style.shadowColors = {1};
    return {ApplyLayout(shadow, settings).shadows, ApplyStyle(shadow, style).shadowColors};
  }
};

// The radii are a list because merged layers share one offset. A layer written without a blur has
// the single radius 0, not an empty list.
void ExpectShadow(const LayoutShadow& shadow, int32_t x, int32_t y, std::vector<uint32_t> radii)
{
  EXPECT_EQ(shadow.x, x);
  EXPECT_EQ(shadow.y, y);
  EXPECT_EQ(shadow.radii, radii);
}

const uint32_t kBlack = Rgba(0, 0, 0, 255);

TEST_F(ShadowAttributeTest, OneLayer)
{
  Applied out = Apply("2 2 #000000");
  ASSERT_EQ(out.shadows.size(), 1u);
  ExpectShadow(out.shadows[0], 2, 2, {0});
  EXPECT_EQ(out.colors, std::vector<uint32_t>{kBlack});

  out = Apply("1px 2px 3 #00000080");
  ASSERT_EQ(out.shadows.size(), 1u);
  ExpectShadow(out.shadows[0], 1, 2, {3});
  // Alpha is the last pair of digits: hexadecimal 80 is 128.
  EXPECT_EQ(out.colors, std::vector<uint32_t>{Rgba(0, 0, 0, 128)});
}

// A blur whose margins alone would pass the glyph sheet stops at the
// largest that fits, reported: its bitmaps are never made.
TEST_F(ShadowAttributeTest, AHugeBlurStopsAtWhatTheSheetHolds)
{
  Applied out = Apply("1 1 100000 black");
  ASSERT_EQ(out.shadows.size(), 1u);
  ExpectShadow(out.shadows[0], 1, 1, {kMaxBlurRadius});
  EXPECT_EQ(reporter.reports,
            std::vector<std::string>{"ShadowAttribute: blur radius 100000 cannot fit the glyph sheet; 256 used"});
  reporter.reports.clear();
  // The largest radius is itself accepted, without a report.
  ExpectShadow(Apply("1 1 256 black").shadows[0], 1, 1, {256});
  EXPECT_TRUE(reporter.reports.empty());
}

TEST_F(ShadowAttributeTest, OffsetsMeasureUnderTheSpanSize)
{
  ExpectShadow(Apply("0.1em 0.1em #000000", 30).shadows.at(0), 3, 3, {0});
  ExpectShadow(Apply("0.1em 0.1em #000000", 20).shadows.at(0), 2, 2, {0});
  // Each argument is measured and truncated by itself: 1.9 becomes 1, 2.5 becomes 2, and 0.1em
  // under 30 is a blur of 3.
  ExpectShadow(Apply("1.9 2.5 0.1em #000000", 30).shadows.at(0), 1, 2, {3});
}

TEST_F(ShadowAttributeTest, LayersMergeAndAreKeptInReverse)
{
  Applied out = Apply("2 2 1 black,2 2 4 black");
  ASSERT_EQ(out.shadows.size(), 1u);
  // Within a merged shadow the radii keep their written order, although the layers are reversed,
  // and one color serves both.
  ExpectShadow(out.shadows[0], 2, 2, {1, 4});
  EXPECT_EQ(out.colors, std::vector<uint32_t>{kBlack});

  out = Apply("1 1 #ff0000,3 3 #0000ff");
  ASSERT_EQ(out.shadows.size(), 2u);
  ExpectShadow(out.shadows[0], 3, 3, {0});
  ExpectShadow(out.shadows[1], 1, 1, {0});
  EXPECT_EQ(out.colors, (std::vector<uint32_t>{Rgba(0, 0, 255, 255), Rgba(255, 0, 0, 255)}));

  // Only neighbours merge; the same offset in pixels and in "px" does not.
  out = Apply("2 2 1 black,1 1 red,2 2 4 black,2px 2 5 black");
  // In reverse, index 0 is the "2px 2 5" layer, 1 is "2 2 4", 2 the red one and 3 the first
  // written, whose lone radius 1 shows that no later black layer joined it.
  ASSERT_EQ(out.shadows.size(), 4u);
  ExpectShadow(out.shadows[2], 1, 1, {0});
  ExpectShadow(out.shadows[3], 2, 2, {1});
}

TEST_F(ShadowAttributeTest, BlankAfterACommaShiftsTheArguments)
{
  const Applied out = Apply("2 2 #000000, 3 3 #ffffff");
  ASSERT_EQ(out.shadows.size(), 2u);
  // The blank leaves an empty first argument, read as an x offset of 0. The two threes move on to
  // y and blur, and the layer still parses because it now has four arguments.
  ExpectShadow(out.shadows[0], 0, 3, {3});
  EXPECT_EQ(out.colors[0], Rgba(255, 255, 255, 255));
}

TEST_F(ShadowAttributeTest, BadValuesGiveTheirMessages)
{
  // These stand either side of the length limit: 62 characters still reach the color parser, 63
  // are refused before it.
  const std::string long62(62, 'a'), long63(63, 'a');
  // One bad layer turns the whole value into an error, even beside a good one. With four arguments
  // the fourth runs to the end of the layer, blanks included, so "2 2 3 4 #000" complains about
  // the color "4 #000".
  const struct {
    std::string value;
    std::string message;
  } cases[] = {
      {"-2 2 #000000", "ShadowAttribute: Unexpected symbol (-)"},
      {"2 -2 #000000", "ShadowAttribute: Unexpected symbol (-)"},
      {"2 2 1.5x #000000", "ShadowAttribute: Could not parse radius. No unit x"},
      {"2pt 2 #000000", "ShadowAttribute: Could not parse x offset. No unit pt"},
      {"2 2pt #000000", "ShadowAttribute: Could not parse y offset. No unit pt"},
      {"2 2", "ShadowAttribute: Expected 3 or 4 space separated arguments."},
      {"", "ShadowAttribute: Expected 3 or 4 space separated arguments."},
      {"2 2 #000000,", "ShadowAttribute: Expected 3 or 4 space separated arguments."},
      {"2 2,3 3 #000000", "ShadowAttribute: Expected 3 or 4 space separated arguments."},
      {"2 2 3 4 #000", "ShadowAttribute: Could not parse color: 4 #000"},
      {"2 2 #00000", "ShadowAttribute: Could not parse color: #00000"},
      {"2 2 " + long63, "ShadowAttribute: Color data too long"},
      {"2 2 " + long62, "ShadowAttribute: Could not parse color: " + long62},
      {"2 2 black,1 1 nope", "ShadowAttribute: Could not parse color: nope"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(Make("shadow", c.value.c_str())), c.message) << c.value;
}

} // namespace
