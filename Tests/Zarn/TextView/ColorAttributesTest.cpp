/*
 * Builds colour, alpha and outline attributes from tag names and values, applies them to style or
 * layout settings and checks the resulting numbers or error messages. A style holds the source
 * colours next to effective ones, which are the source colours scaled by the current opacity.
 * Nesting is imitated by passing the style from one attribute into the next. Outline attributes
 * act on both kinds of settings: the width goes to the layout, the colours to the style.
 */
#include "Tests/Zarn/TextView/MarkupTestSupport.h"

#include "ZarN/TextView/ColorAttributes.h"

namespace {

using namespace Zarn::Text;
using TextTest::MarkupTest;

class ColorAttributes : public MarkupTest {};

// Alpha is the top byte of a packed colour and red the lowest, so opaque red is 0xFF0000FF.
uint8_t AlphaOf(uint32_t color) { return uint8_t(color >> 24); }

TEST_F(ColorAttributes, ParsesHashFormsAndExactNames)
{
  // A hash form needs exactly six or eight digits, in either case, and six mean opaque. Names must
  // match in full, including case and trailing spaces.
  const struct {
    const char* text;
    bool ok;
    uint32_t color;
  } cases[] = {
      {"#FF8000", true, Rgba(255, 128, 0, 255)}, {"#ff800080", true, Rgba(255, 128, 0, 128)},
      {"#aBcDeF", true, Rgba(0xAB, 0xCD, 0xEF, 255)}, {"red", true, 0xFF0000FF},
      {"rebecca-purple", true, Rgba(102, 51, 153, 255)}, {"#FFF", false, 0},
      {"#FF80001", false, 0}, {"#GG0000", false, 0}, {"#FF800G", false, 0},
      {"", false, 0}, {"Red", false, 0}, {"red ", false, 0}, {"lightblue", false, 0},
  };
  for (const auto& c : cases) {
    // A recognisable start value shows that a failed parse leaves the output alone.
    uint32_t color = 0x12345678;
    EXPECT_EQ(ParseColor(c.text, &color), c.ok) << c.text;
    EXPECT_EQ(color, c.ok ? c.color : 0x12345678u) << c.text;
  }
}

TEST_F(ColorAttributes, FillColoursAndGradients)
{
  const struct {
    const char* tag;
    const char* value;
    uint32_t top, bottom;
  } cases[] = {
      {"c", "#FF8000", Rgba(255, 128, 0, 255), Rgba(255, 128, 0, 255)},
      {"color", "black", Rgba(0, 0, 0, 255), Rgba(0, 0, 0, 255)},
      {"gradient", "#ff0000 #0000ff", Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255)},
  };
  for (const auto& c : cases) {
    const StyleSettings out = ApplyStyle(Make(c.tag, c.value));
    EXPECT_EQ(out.fillTop, c.top) << c.tag << ":" << c.value;
    EXPECT_EQ(out.fillBottom, c.bottom) << c.tag << ":" << c.value;
    // No alpha attribute has been applied, so the effective colours equal the source ones.
    EXPECT_EQ(out.effectiveFillTop, c.top) << c.tag << ":" << c.value;
    EXPECT_EQ(out.effectiveFillBottom, c.bottom) << c.tag << ":" << c.value;
  }
}

TEST_F(ColorAttributes, AlphaValues)
{
  // An empty value counts as 0. 4294967424 is 2^32 + 128 and would pass as 128 if it wrapped to 32
  // bits, so it has to be refused.
  const struct {
    const char* value;
    int alpha; // -1: an error
  } cases[] = {{"128", 128}, {"+10", 10}, {"", 0}, {"-0", 0}, {"255", 255}, {"0", 0}, {"-1", -1},
               {"256", -1},  {"12a", -1}, {" 1", -1}, {"4294967424", -1}, {"99999999999", -1}};
  for (const auto& c : cases) {
    const AttributeRef alpha = Make("alpha", c.value);
    if (c.alpha < 0) {
      EXPECT_EQ(ErrorOf(alpha), std::string("AlphaAttribute: Could not parse alpha: ") + c.value);
      continue;
    }
    EXPECT_EQ(ApplyStyle(alpha).alpha, c.alpha) << c.value;
  }
}

TEST_F(ColorAttributes, OpacityScalesAlphaRounded)
{
  // The rule is (alpha x opacity + 127) / 255 in whole numbers: 1 x 128 gives 255 / 255 = 1, while
  // 1 x 127 gives 254 / 255 = 0.
  const struct {
    uint32_t alpha, opacity, scaled;
  } cases[] = {{255, 255, 255}, {128, 128, 64}, {0, 200, 0}, {255, 0, 0}, {1, 128, 1}, {1, 127, 0}, {200, 255, 200}};
  for (const auto& c : cases)
    EXPECT_EQ(WithAlpha(Rgba(1, 2, 3, c.alpha), uint8_t(c.opacity)), Rgba(1, 2, 3, c.scaled))
        << c.alpha << " x " << c.opacity;
}

TEST_F(ColorAttributes, AlphaDimsFillAndOutlineInside)
{
  // {a:128}{c:#FF000080}...: the inner colour keeps the enclosing opacity.
  StyleSettings style = ApplyStyle(Make("a", "128"));
  style = ApplyStyle(Make("outline", "#00FF00"), style);
  style = ApplyStyle(Make("c", "#FF000080"), style);
  // 128 x 128 + 127 = 16511, and 16511 / 255 is 64 in whole numbers.
  EXPECT_EQ(AlphaOf(style.effectiveFillTop), (128 * 128 + 127) / 255);
  EXPECT_EQ(AlphaOf(style.effectiveFillTop), 64);
  // The outline colour is opaque, so it simply takes the enclosing opacity of 128.
  EXPECT_EQ(AlphaOf(style.effectiveOutlineBottom), 128);
  EXPECT_EQ(AlphaOf(style.fillTop), 128); // the source keeps its own alpha
}

TEST_F(ColorAttributes, OutlineWidthsAndColours)
{
  // Without a width the outline is 1, and fractions are cut off: 2.9 gives 2. The gradient form
  // takes no width and sets 1 even inside an outline of 5.
  const struct {
    const char* tag;
    const char* value;
    uint32_t enclosingWidth;
    uint32_t width;
    uint32_t top, bottom;
  } cases[] = {
      {"outline", "#000000", 0, 1, Rgba(0, 0, 0, 255), Rgba(0, 0, 0, 255)},
      {"outline", "#000000 3", 0, 3, Rgba(0, 0, 0, 255), Rgba(0, 0, 0, 255)},
      {"outline", "white 0.1em", 0, 3, Rgba(255, 255, 255, 255), Rgba(255, 255, 255, 255)},
      {"outline", "#000000 2.9", 0, 2, Rgba(0, 0, 0, 255), Rgba(0, 0, 0, 255)},
      {"outline-gradient", "#ffffff #000000", 5, 1, Rgba(255, 255, 255, 255), Rgba(0, 0, 0, 255)},
  };
  for (const auto& c : cases) {
    const AttributeRef outline = Make(c.tag, c.value);
    LayoutSettings enclosing;
    // The em unit is relative to this size: 0.1em of 30 is 3.
    enclosing.size = 30;
    enclosing.outlineWidth = c.enclosingWidth;
    EXPECT_EQ(ApplyLayout(outline, enclosing).outlineWidth, c.width) << c.value;
    const StyleSettings style = ApplyStyle(outline);
    EXPECT_EQ(style.outlineTop, c.top) << c.value;
    EXPECT_EQ(style.effectiveOutlineBottom, c.bottom) << c.value;
    // An outline must not touch the fill, which is still zero in a default style.
    EXPECT_EQ(style.fillTop, 0u) << c.value;
  }
}

TEST_F(ColorAttributes, BadValuesGiveTheirMessages)
{
  // The lengths straddle the limits. The first colour of a gradient may have 62 characters but not
  // 63; the whole value of an outline may have 63 but not 64.
  const std::string long63(63, 'a'), long62(62, 'a'), long64(64, 'a');
  // The messages depend on the order of the checks. An outline's width is read before its colour,
  // so "blakc 2pt" complains about the unit. Arguments are split at the first space, so a second
  // space becomes part of the next colour. For a bad first colour, gradient quotes that colour
  // alone and outline-gradient the whole value.
  const struct {
    const char* tag;
    std::string value;
    std::string message;
  } cases[] = {
      {"color", "#FFF", "ColorAttribute: Could not parse color: #FFF"},
      {"c", "Red", "ColorAttribute: Could not parse color: Red"},
      {"gradient", "#ff0000  #0000ff", "GradientAttribute: Could not parse color:  #0000ff"},
      {"gradient", "#ff0000,#0000ff", "GradientAttribute: Could not parse color: #ff0000,#0000ff"},
      {"gradient", "rde blue", "GradientAttribute: Could not parse color: rde"},
      {"gradient", long63 + " red", "GradientAttribute: Argument too long."},
      {"gradient", long62 + " red", "GradientAttribute: Could not parse color: " + long62},
      {"outline-gradient", "rde blue", "OutlineGradientAttribute: Could not parse color: rde blue"},
      {"outline-gradient", "red bleu", "OutlineGradientAttribute: Could not parse color: bleu"},
      {"outline-gradient", "red", "OutlineGradientAttribute: Could not parse color: red"},
      {"outline-gradient", long63 + " red", "OutlineGradientAttribute: Argument too long."},
      {"outline", "black 2pt", "OutlineColorAttribute: Could not parse width: black 2pt. No unit pt"},
      {"outline", "blakc 2pt", "OutlineColorAttribute: Could not parse width: blakc 2pt. No unit pt"},
      {"outline", "black 2 ", "OutlineColorAttribute: Could not parse width: black 2 "},
      {"outline", "blakc 2", "OutlineColorAttribute: Could not parse color: blakc 2"},
      {"outline", long64, "OutlineColorAttribute: Argument too long."},
      {"outline", long63, "OutlineColorAttribute: Could not parse color: " + long63},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(Make(c.tag, c.value.c_str())), c.message) << c.tag << ":" << c.value;
}

} // namespace
