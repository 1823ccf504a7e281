/*
 * Checks the rendering, metrics and kerning of ZarnVectorFont against a tiny outline font made in
 * memory. TestFont describes three box-shaped glyphs in fractions of an em, and Put encodes them
 * and writes the file the font is loaded from. SetSize turns ems into pixels, so the tests call it
 * before they render, measure or kern.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"

#include "Tools/ByteOut.h"
#include "Tools/Font/VefoWriter.h"
#include "ZarN/TextView/ZarnVectorFont.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Zarn::Font;

// "X" 0.7 em tall standing on the baseline, "V" and a dot; kerning between
// X and V.
Tools::SVefoFont TestFont(float kerning)
{
  Tools::SVefoFont font;
  for (uint32_t code : {'X', 'V', '.'}) {
    Tools::SVefoGlyph g;
    g.code = code;
    g.left = 0.05f;
    g.top = code == '.' ? 0.1f : 0.7f;
    g.width = 0.5f;
    g.height = code == '.' ? 0.1f : 0.7f;
    g.advance = 0.6f;
    g.commands = {0, 1, 1, 1, 1};
    // The five point pairs walk round the corners of a box and return to the first, with 32767 as
    // the far edge, so the outline fills the whole glyph rectangle.
    g.points = {0, 0, 32767, 0, 32767, 32767, 0, 32767, 0, 0};
    font.glyphs.push_back(g);
  }
  font.kerning = {{'X', 'V', kerning}};
  // Entries 1 and 3 are the lower and upper limits in ems from which descent and ascent are taken.
  font.fontBox[1] = -0.21f;
  font.fontBox[3] = 0.93f;
  return font;
}

class ZarnVectorFontTest : public ::testing::Test {
protected:
  std::string Put(const Tools::SVefoFont& font)
  {
    const std::string path = MakeTestDir("vectorfont") + "/font.vefo";
    std::string error;
    // ASSERT macros return without a value and can't be used in a function that returns a string,
    // so this one is an EXPECT.
    EXPECT_TRUE(Tools::WriteFileBytes(path, Tools::MakeVefo(font), error)) << error;
    return path;
  }
  ScopedDiskVolume m_disk;
};

TEST_F(ZarnVectorFontTest, RendersAtTheSizeSet)
{
  ZarnVectorFont font(Put(TestFont(0)).c_str());
  IBasicFont* basic = font.Query<IBasicFont>();
  ASSERT_EQ(basic, static_cast<IBasicFont*>(&font));
  // The index of a glyph is its character code, not its position in the file.
  EXPECT_EQ(basic->GetGlyphIndex('X'), 'X');
  EXPECT_EQ(basic->GetGlyphIndex('Y'), -1);
  basic->SetSize(20);
  GlyphBitmap bitmap;
  ASSERT_TRUE(basic->RenderGlyph('X', bitmap));
  // Each side is the scaled size plus one pixel, rounded up: 0.5 * 20 + 1 = 11 wide and 0.7 * 20 +
  // 1 = 15 high. Advance, left and top are scaled without that extra pixel.
  EXPECT_EQ(bitmap.width, int(std::ceil(0.5f * 20 + 1)));
  EXPECT_EQ(bitmap.height, int(std::ceil(0.7f * 20 + 1)));
  EXPECT_EQ(bitmap.advance, 12);
  EXPECT_EQ(bitmap.left, 1);
  EXPECT_EQ(bitmap.top, 14);
  EXPECT_EQ(bitmap.pixels.size(), size_t(bitmap.width) * bitmap.height);
  EXPECT_EQ(bitmap.pixels[size_t(5) * bitmap.width + 5], 255);
  EXPECT_FALSE(basic->RenderGlyph('Y', bitmap));
  EXPECT_FALSE(basic->RenderGlyph(-5, bitmap));
  EXPECT_FALSE(basic->SupportsOutline());

  // A glyph bigger than the glyph sheet is refused before its bitmap exists.
  basic->SetSize(100000);
  // A fresh bitmap is needed, since the one above still holds pixels. At this size the X would be
  // about 50001 by 70001.
  GlyphBitmap huge;
  EXPECT_FALSE(basic->RenderGlyph('X', huge));
  EXPECT_TRUE(huge.pixels.empty());
}

TEST_F(ZarnVectorFontTest, MetricsFollowTheFontBoxAndX)
{
  ZarnVectorFont font(Put(TestFont(0)).c_str());
  font.SetSize(20);
  FontMetrics m;
  font.GetMetrics(m);
  EXPECT_EQ(m.ascent, 19);   // ceil(18.6)
  EXPECT_EQ(m.descent, -5);  // floor(-4.2)
  EXPECT_EQ(m.lineHeight, 19 + 5 + 2);
  EXPECT_EQ(m.capTop, 14);
  // The bottom is the X's top minus its bitmap height, so the extra row puts it one pixel below
  // the baseline.
  EXPECT_EQ(m.capBottom, 14 - 15);
  EXPECT_EQ(m.bandThickness, 0);

  Tools::SVefoFont noX = TestFont(0);
  noX.glyphs[0].code = 'W';
  // The kerning pair names 'X', which this font no longer has.
  noX.kerning.clear();
  ZarnVectorFont other(Put(noX).c_str());
  other.SetSize(12);
  other.GetMetrics(m);
  EXPECT_EQ(m.capBottom, 0);
  EXPECT_EQ(m.capTop, 12); // the size, below the ascent of 12 (ceil 11.16)
  EXPECT_EQ(m.lineHeight, m.ascent - m.descent + 2);
}

TEST_F(ZarnVectorFontTest, KerningAddsAHalfAndTruncatesTowardZero)
{
  ZarnVectorFont font(Put(TestFont(-0.05f)).c_str());
  // At 20 the sum is -0.05 * 20 + 0.5 = -0.5, which truncates to 0; at 40 it is -1.5, giving -1,
  // and at 100 it is -4.5, giving -4. Rounding down would give -1, -2 and -5.
  const struct { unsigned size; int x; } cases[] = {{20, 0}, {40, -1}, {100, -4}};
  for (const auto& c : cases) {
    font.SetSize(c.size);
    EXPECT_EQ(font.GetKerning('X', 'V'), std::make_pair(c.x, 0)) << c.size;
  }
  EXPECT_EQ(font.GetKerning('V', 'X'), std::make_pair(0, 0)); // no entry
  EXPECT_EQ(font.GetKerning('X', 'Q'), std::make_pair(0, 0)); // a missing glyph
  ZarnVectorFont positive(Put(TestFont(0.05f)).c_str());
  positive.SetSize(20);
  EXPECT_EQ(positive.GetKerning('X', 'V'), std::make_pair(1, 0));
}

TEST_F(ZarnVectorFontTest, SetSizeIsNotTheFatalDefault)
{
  ZarnVectorFont font(Put(TestFont(0)).c_str());
  font.SetSize(0);
  GlyphBitmap bitmap;
  EXPECT_TRUE(font.RenderGlyph('.', bitmap));
  EXPECT_EQ(bitmap.width, 1); // ceil(0 + 1)
}

} // namespace
