#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/TestFont.h"

#include "ZarN/Font.h"
#include "ZarN/ZCore.h"

#include <string>
#include <vector>

namespace {

// Glyphs of 32 units at scale 1: lines are easy to count in glyphs.
class FontLayout : public ::testing::Test {
protected:
  void SetUp() override
  {
    Zarn::g_Engine.screenAspect = 1.0f;
    const std::string dir = MakeTestDir("font");
    font.Load(WriteFont(dir, "l.fnt", MakeBoxFont(U" abcdefghijklmnopqrstuvwxyz0123456789().,")).c_str(), false);
    font.m_fSize = font.m_fScaleX = 1.0f;
  }

  // The lines of the text as strings of their glyphs' characters ("_" for
  // a space, "#" for any other code).
  std::vector<std::string> Lines(const char* text)
  {
    font.DecodeText(text, 0, m_entries);
    font.BreakLines(m_entries);
    std::vector<std::string> lines;
    for (int i = 0; i < CFont::s_nLines; ++i) {
      std::string line;
      const CFont::SLine& l = CFont::s_lines[i];
      for (uint32_t k = 0; k < l.count; ++k) {
        const uint32_t e = l.first[k];
        line += e < font.m_nGlyphs ? char(font.m_pGlyphs[e].code) : e == CFont::kSpace ? '_' : '#';
      }
      lines.push_back(line);
    }
    return lines;
  }

  using V = std::vector<std::string>;
  ScopedDiskVolume disk;
  CFont font;
  uint32_t m_entries[CFont::kMaxEntries];
};

TEST_F(FontLayout, LineBreaksPairCrLfAndKeepEmptyLines)
{
  EXPECT_EQ(Lines("ab\r\ncd"), (V{"ab", "cd"}));
  EXPECT_EQ(Lines("ab\n\rcd"), (V{"ab", "cd"}));
  EXPECT_EQ(Lines("ab\n\ncd"), (V{"ab", "", "cd"}));
  EXPECT_EQ(Lines("ab\r\rcd"), (V{"ab", "", "cd"}));
  EXPECT_EQ(Lines("ab\n"), (V{"ab"}));
  EXPECT_EQ(Lines(""), V{});
  EXPECT_EQ(font.DecodeText(nullptr, 3, m_entries), 0); // no text: nothing
  EXPECT_EQ(Lines("\x0B\x02\x01\x02\x03"), V{}); // codes alone take no width
  EXPECT_TRUE(CFont::s_lines[0].hardEnd);
}

TEST_F(FontLayout, WrappingBreaksAtTheLastBreakPointAndSkipsItsSpaces)
{
  font.m_fWrapWidth = 160; // five glyphs (the limit adds the -8 overhang)
  EXPECT_EQ(Lines("abc def"), (V{"abc_", "def"}));
  EXPECT_FALSE(CFont::s_lines[0].hardEnd);
  EXPECT_EQ(CFont::s_lines[0].width, 96.0f); // without the space it broke at
  EXPECT_EQ(Lines("abc   def"), (V{"abc__", "def"}));
  // Spaces only: a long word stays whole.
  EXPECT_EQ(Lines("abcdefghij"), (V{"abcdefghij"}));
  EXPECT_EQ(Lines("ab abcdefghij x"), (V{"ab_", "abcdefghij_", "x"}));
}

// Breaking at words follows the Unicode line-breaking rules: spaces, after a
// hyphen, between Chinese or Japanese characters but not before their full
// stop, and between Korean syllables as the rules' default has it.
TEST(FontWordBreaking, WordsBreakWhereTheUnicodeRulesAllow)
{
  Zarn::g_Engine.screenAspect = 1.0f;
  ScopedDiskVolume disk;
  CFont font;
  const std::string dir = MakeTestDir("font_words");
  font.Load(WriteFont(dir, "w.fnt", MakeBoxFont(U" abcdefghij-\u4E2D\u6587\u5B57\u3002\uD55C\uAD6D")).c_str(), false);
  font.m_fSize = font.m_fScaleX = 1.0f;
  font.m_fWrapWidth = 160; // five glyphs (the limit adds the -8 overhang)
  uint32_t entries[CFont::kMaxEntries];
  auto lines = [&](const char* text) {
    font.DecodeText(text, 0, entries);
    font.BreakLines(entries);
    std::vector<std::u32string> out;
    for (int i = 0; i < CFont::s_nLines; ++i) {
      std::u32string line;
      for (uint32_t k = 0; k < CFont::s_lines[i].count; ++k) {
        const uint32_t e = CFont::s_lines[i].first[k];
        line += e < font.m_nGlyphs ? char32_t(font.m_pGlyphs[e].code) : e == CFont::kSpace ? U'_' : U'#';
      }
      out.push_back(line);
    }
    return out;
  };
  using V = std::vector<std::u32string>;
  const struct {
    const char* text;
    V lines;
  } cases[] = {
      {"ab cdef", {U"ab_", U"cdef"}},
      {"abc-defg", {U"abc-", U"defg"}},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", {U"\u4E2D\u6587\u5B57\u4E2D\u6587", U"\u5B57"}},
      {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82", {U"\u4E2D\u6587\u5B57\u4E2D", U"\u6587\u3002"}},
      {"\xED\x95\x9C\xEA\xB5\xAD\xED\x95\x9C \xED\x95\x9C\xEA\xB5\xAD", {U"\uD55C\uAD6D\uD55C_\uD55C", U"\uAD6D"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(lines(c.text), c.lines) << c.text;
  // Laid out for drawing, a wrapped text leaves no character alone on its
  // last line: the first line gives one up.
  font.DecodeText("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 0, entries);
  font.BreakLinesToFit(entries);
  ASSERT_EQ(CFont::s_nLines, 2);
  EXPECT_EQ(CFont::s_lines[0].count, 4u);
  EXPECT_EQ(CFont::s_lines[1].count, 2u);
}

// A label fitted to its box shrinks only when a word is wider than the
// wrapping width or its lines are taller than the box; a single line keeps
// its size.
TEST_F(FontLayout, FittingShrinksAWordWiderThanTheBoxAndWrappedLinesTallerThanIt)
{
  font.m_fWrapWidth = 168; // five glyphs
  font.m_bFitToBox = 1;
  const struct {
    const char* text;
    float fitHeight;
    size_t lines;
    bool shrunk;
  } cases[] = {
      {"abc", 40, 1, false},
      {"abcdefghij", 40, 1, true}, // one word of ten glyphs
      {"abc de", 40, 1, true},     // two lines at full size, one when shrunk
      {"abc de", 80, 2, false},    // two lines fit
      {"abc\nde", 40, 2, true},    // the text's own lines too
      {"abc\nde", 0, 2, false},    // no height to fit
  };
  for (const auto& c : cases) {
    font.m_fSize = font.m_fScaleX = 1.0f;
    font.m_fFitHeight = c.fitHeight;
    font.DecodeText(c.text, 0, m_entries);
    font.BreakLinesToFit(m_entries);
    EXPECT_EQ(size_t(CFont::s_nLines), c.lines) << c.text;
    EXPECT_EQ(font.m_fSize < 1.0f, c.shrunk) << c.text;
    for (int i = 0; i < CFont::s_nLines; ++i)
      EXPECT_LE(CFont::s_lines[i].width, 168.0f + 8 * font.m_fScaleX) << c.text;
    if (c.lines > 1 && c.fitHeight > 0) {
      EXPECT_LE(float(c.lines) * 32.0f * font.m_fSize, c.fitHeight) << c.text;
    }
  }
  // Two lines too high for the box give way to one a little smaller, not
  // to one shrunk as far as the two lines had to be.
  font.m_fSize = font.m_fScaleX = 1.0f;
  font.m_fFitHeight = 40;
  font.DecodeText("abc def", 0, m_entries);
  font.BreakLinesToFit(m_entries);
  EXPECT_EQ(CFont::s_nLines, 1);
  EXPECT_GT(font.m_fSize, 0.66f);
  // Without fitting the long word runs over.
  font.m_bFitToBox = 0;
  font.m_fSize = font.m_fScaleX = 1.0f;
  EXPECT_EQ(Lines("abcdefghij"), (V{"abcdefghij"}));
  EXPECT_EQ(font.m_fSize, 1.0f);
}

TEST_F(FontLayout, BreakingBetweenGlyphsFollowsTheBreakClasses)
{
  font.m_bBreakAtSpacesOnly = 0;
  font.m_fWrapWidth = 96; // three glyphs
  EXPECT_EQ(Lines("abcdefg"), (V{"abc", "def", "g"}));
  EXPECT_EQ(Lines("ab123"), (V{"ab", "123"}));   // not between digits
  EXPECT_EQ(Lines("a(bc"), (V{"a(b", "c"}));     // not after "("
  EXPECT_EQ(Lines("abc.d"), (V{"ab", "c.d"}));   // not before "."
  EXPECT_EQ(Lines("ab\xC2\xA0" "c"), (V{"a", "b#c"})); // not after a no-break space
}

TEST_F(FontLayout, DecodingMapsControlBytesAndStopsAtCutOffSequences)
{
  uint32_t* e = m_entries;
  ASSERT_EQ(font.DecodeText("\x80" "ab", 0, e), 3);
  EXPECT_EQ(e[0], CFont::kCode + 0x80);
  EXPECT_EQ(font.m_pGlyphs[e[1]].code, uint32_t('a'));
  EXPECT_EQ(e[3], CFont::kEnd);

  ASSERT_EQ(font.DecodeText("\x02\x10\x20\x30\x04\x07\x0E\x40\x05\x0F\xC2\xA0\xE2\x80\x8B\xE2\x81\xA0\x7F", 0, e), 13);
  const uint32_t expected[] = {CFont::kColor, 0x10, 0x20, 0x30, CFont::kImage + 7, CFont::kAlpha, 0x40,
                               CFont::kNoBreakSpace, CFont::kCode + 0x0F, CFont::kNoBreakSpace,
                               CFont::kZeroWidthSpace, CFont::kWordJoiner, CFont::kCode + 0x7F};
  for (int i = 0; i < 13; ++i)
    EXPECT_EQ(e[i], expected[i]) << i;
  // A character without glyph keeps its first byte.
  ASSERT_EQ(font.DecodeText("\xE2\x98\x83", 0, e), 1);
  EXPECT_EQ(e[0], CFont::kCode + 0xE2);

  // Cut off by the end of the text or the given length: decoding ends.
  EXPECT_EQ(font.DecodeText("ab\xC3", 0, e), 2);
  EXPECT_EQ(font.DecodeText("a\x02\xFF", 0, e), 1);
  EXPECT_EQ(font.DecodeText("a\x04", 0, e), 1);
  EXPECT_EQ(font.DecodeText("abc\xC3\xA9", 4, e), 3);
  EXPECT_EQ(e[3], CFont::kEnd);
  // At most 3,839 entries.
  const std::string longText(5000, 'a');
  EXPECT_EQ(font.DecodeText(longText.c_str(), 0, e), CFont::kMaxEntries - 1);
}

TEST_F(FontLayout, TextSizeMeasuresAtMost3839BytesAnd256Lines)
{
  const std::string longText(5000, 'a');
  float width = 0, height = 0;
  const float positionX = font.m_fPosX;
  font.GetTextSize(longText.c_str(), 5000, &width, &height);
  EXPECT_EQ(width, 3839 * 32.0f - 8); // the widest line and the (negative) overhang
  EXPECT_EQ(height, 32.0f);
  EXPECT_EQ(font.m_fPosX, positionX);

  std::string manyLines;
  for (int i = 0; i < 300; ++i)
    manyLines += "a\n";
  font.GetTextSize(manyLines.c_str(), 0, nullptr, &height);
  EXPECT_EQ(CFont::s_nLines, 256);
  EXPECT_EQ(height, 256 * 32.0f);

  // Bounds follow the alignment around the anchor.
  font.m_nHAlign = 1;
  font.m_nVAlign = 2;
  font.m_fLineSpacing = 4;
  font.GetTextSize("ab\ncd", 0, &width, &height);
  EXPECT_EQ(width, 56.0f);
  EXPECT_EQ(height, 72.0f);
  EXPECT_EQ(font.m_fLeft, font.m_fPosX - 28);
  EXPECT_EQ(font.m_fBottom, font.m_fPosY);
}

TEST_F(FontLayout, JustifiedSpacesWidenOnFullLinesOnly)
{
  font.m_nJustify = 1;
  font.m_fWrapWidth = 300; // limit 308
  EXPECT_EQ(Lines("ab cd ef gh ij kl"), (V{"ab_cd_ef", "gh_ij_kl"}));
  // (308 - 224) / 2 spaces: between one and 2.5 space widths.
  EXPECT_EQ(CFont::s_lines[0].spaceAdvance, 42.0f);
  EXPECT_EQ(CFont::s_lines[0].width, 192.0f + 2 * 42);
  // The last line of a paragraph keeps plain spaces.
  EXPECT_EQ(CFont::s_lines[1].spaceAdvance, 32.0f);
  EXPECT_EQ(CFont::s_lines[1].width, 192.0f + 2 * 32);
  // At most half full: plain spaces.
  EXPECT_EQ(Lines("ab cd\nx"), (V{"ab_cd", "x"}));
  EXPECT_EQ(CFont::s_lines[0].spaceAdvance, 32.0f);
  // Wide gaps are capped at 2.5 space widths.
  font.m_fWrapWidth = 340;
  EXPECT_EQ(Lines("abcde f ghijklmn"), (V{"abcde_f", "ghijklmn"}));
  EXPECT_EQ(CFont::s_lines[0].spaceAdvance, 80.0f);
}

TEST_F(FontLayout, CentredAndRightLinesDropTheirOuterSpaces)
{
  font.m_nHAlign = 2;
  font.m_fWrapWidth = 256;
  EXPECT_EQ(Lines("  ab cd ef"), (V{"__ab_cd", "ef"}));
  EXPECT_EQ(CFont::s_lines[0].width, 224.0f);
  font.m_nHAlign = 1;
  EXPECT_EQ(Lines("  ab cd ef"), (V{"ab_cd", "ef"}));
  EXPECT_EQ(CFont::s_lines[0].width, 160.0f);
  EXPECT_EQ(CFont::s_lines[0].spaces, 1);
}

} // namespace
