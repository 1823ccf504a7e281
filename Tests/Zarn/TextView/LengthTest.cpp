/*
 * Follows a length through its stages: ParseLength splits text into number, suffix and rest,
 * ResolveLength looks the suffix up among the units of the text services, and the pixel methods
 * measure it against the settings passed in. The units belong to global services and "vw" reads
 * the global engine state, so the fixture makes and releases the services around each test and
 * puts the viewport width back.
 */
#include "ZarN/TextView/Length.h"
#include "ZarN/TextView/LayoutSettings.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/ZCore.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;

class LengthTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    CreateTextServices();
    savedWidth = Zarn::g_Engine.viewportWidth;
  }
  void TearDown() override
  {
    Zarn::g_Engine.viewportWidth = savedWidth;
    ReleaseTextServices();
  }
  static Length Resolved(const char* text)
  {
    // The rest is not looked at, so text after a valid length would go unnoticed here.
    const char* rest;
    Length length;
    EXPECT_TRUE(ResolveLength(ParseLength(text, &rest), &length)) << text;
    return length;
  }
  static LayoutSettings Sized(uint32_t size)
  {
    LayoutSettings settings;
    settings.size = size;
    return settings;
  }
  uint32_t savedWidth = 0;
};

TEST_F(LengthTest, ParsesNumberAndSuffixOnly)
{
  // No sign or exponent is understood: "2e3" is 2 with the suffix "e" and "3" left over, and
  // "-2px" gives 0 with the whole text left, which is how a caller can tell it from a real 0.
  const struct {
    const char* text;
    float value;
    const char* suffix;
    const char* rest;
  } cases[] = {
      {"12", 12, "", ""},         {"1.5em", 1.5f, "em", ""},  {"0.25px", 0.25f, "px", ""}, {"10pt", 10, "pt", ""},
      {"", 0, "", ""},            {"7.x", 7, "x", ""},        {".5", 0.5f, "", ""},        {"1.", 1, "", ""},
      {"-2px", 0, "", "-2px"},    {"3 px", 3, "", " px"},     {"3PX", 3, "", "PX"},        {"2e3", 2, "e", "3"},
      {"4vw,", 4, "vw", ","},     {"+1", 0, "", "+1"},
  };
  for (const auto& c : cases) {
    // Null at first, so that a call which never set it fails: EXPECT_STREQ tells null from an
    // empty string.
    const char* rest = nullptr;
    const ParsedLength parsed = ParseLength(c.text, &rest);
    EXPECT_FLOAT_EQ(parsed.value, c.value) << c.text;
    EXPECT_EQ(parsed.suffix, c.suffix) << c.text;
    EXPECT_STREQ(rest, c.rest) << c.text;
  }
}

TEST_F(LengthTest, TableHoldsThreeCaseSensitiveUnits)
{
  EXPECT_EQ(g_pTextServices->lengthUnits, nullptr); // made with the first length
  LengthUnitTable* table = g_pTextServices->GetLengthUnits();
  EXPECT_EQ(g_pTextServices->GetLengthUnits(), table);
  const LengthUnit* unit = nullptr;
  for (const char* suffix : {"px", "em", "vw"})
    EXPECT_TRUE(table->Find(suffix, &unit)) << suffix;
  for (const char* suffix : {"pt", "PX", "x", ""})
    EXPECT_FALSE(table->Find(suffix, &unit)) << suffix;

  // Addresses are compared, since a Length refers to its unit by pointer; a refill that swapped
  // entries would part earlier lengths from the table.
  const LengthUnit* em = nullptr;
  table->Find("em", &em);
  table->FillDefaults(); // a suffix already there keeps its unit
  table->Find("em", &unit);
  EXPECT_EQ(unit, em);
}

TEST_F(LengthTest, UnknownSuffixIsNeverPixels)
{
  const char* rest;
  Length length;
  EXPECT_FALSE(ResolveLength(ParseLength("10pt", &rest), &length));
  EXPECT_TRUE(ResolveLength(ParseLength("10", &rest), &length));
  // No suffix means no unit, and the number then counts as pixels whatever the size.
  EXPECT_EQ(length.unit, nullptr);
  EXPECT_FLOAT_EQ(length.ToPixels(Sized(99)), 10);
}

TEST_F(LengthTest, UnitsMeasureWhenApplied)
{
  EXPECT_FLOAT_EQ(Resolved("12").ToPixels(Sized(40)), 12);
  EXPECT_FLOAT_EQ(Resolved("0.25px").ToPixels(Sized(40)), 0.25f);
  const Length em = Resolved("1.5em");
  EXPECT_FLOAT_EQ(em.ToPixels(Sized(20)), 30);
  EXPECT_FLOAT_EQ(em.ToPixels(Sized(40)), 60);

  // Resolved once and measured twice: the width is read when measuring, so 50vw follows the
  // viewport from 512 to 400.
  const Length vw = Resolved("50vw");
  Zarn::g_Engine.viewportWidth = 1024;
  EXPECT_FLOAT_EQ(vw.ToPixels(Sized(0)), 512);
  Zarn::g_Engine.viewportWidth = 800; // a resized viewport
  EXPECT_FLOAT_EQ(vw.ToPixels(Sized(0)), 400);
}

TEST_F(LengthTest, PixelsTruncateTowardZeroWithinRange)
{
  EXPECT_EQ(Resolved("1.9").UnsignedPixels(Sized(0)), 1u);
  // 0.9f is slightly below 0.9. Times 10 it rounds to 9 in float arithmetic, while the same
  // product in double would stay below 9 and truncate to 8.
  EXPECT_EQ(Resolved("0.9em").UnsignedPixels(Sized(10)), 9u);
  EXPECT_EQ(Resolved("2.7").SignedPixels(Sized(0)), 2);
  // Pixels beyond the range of the result stop at its end.
  const Length huge = Resolved("4000000000em");
  // The product is 4e12, past both integer types. Converting such a float is undefined in C++, so
  // the bound has to be applied before the cast.
  EXPECT_EQ(huge.UnsignedPixels(Sized(1000)), UINT32_MAX);
  EXPECT_EQ(huge.SignedPixels(Sized(1000)), INT32_MAX);
}

} // namespace
