#include "ZarN/TextView/LayoutBuilder.h"
#include "ZarN/TextView/TextContainer.h"

#include <gtest/gtest.h>

#include "Tests/Zarn/TextView/TextTestAttributes.h"

namespace {

using namespace Zarn::Text;
using Zarn::Font::FontMetrics;

FontMetrics Metrics(int ascent, int descent, int capTop, int capBottom, int bandPosition = 0, int bandThickness = 0)
{
  return FontMetrics{ascent, descent, capTop, capBottom, ascent - descent + 2, bandPosition, bandThickness};
}

// The ascent 16, descent -2 font of most cases: lines 20 high.
const FontMetrics kFont = Metrics(16, -2, 12, 0);

LayoutSettings Settings(int horizontal = kAlignLeft, int vertical = kAlignTop)
{
  LayoutSettings settings;
  settings.horizontalAlignment = horizontal;
  settings.verticalAlignment = vertical;
  return settings;
}

RectContainer Rect(int width, int height)
{
  RectContainer rect;
  rect.width = width;
  rect.height = height;
  return rect;
}

// Feeds the builder as the generator does: "a" to "z" are glyphs 10 wide,
// "W" one 50 wide, "i" one 3 wide, a blank a space 5 wide followed by a
// break opportunity before the next character, "\n" a mandatory break; the
// end of the text is a break opportunity and the end marker.
class Feeder {
public:
  explicit Feeder(const LayoutSettings& settings = Settings(), const FontMetrics& metrics = kFont)
      : builder(settings), m_metrics(metrics)
  {
  }

  void Add(IContainer& container, int x = 0, int y = 0)
  {
    builder.AddContainer(&container, x, y);
    if (!m_started)
      builder.AddLineMetrics(m_metrics);
    m_started = true;
  }

  // False when the builder ran out of room.
  bool Feed(const char* text)
  {
    for (const char* c = text; *c; ++c) {
      if (*c == ' ') {
        builder.AddSpace(5);
        builder.FinishCluster();
        if (!builder.AddBreakOpportunity())
          return false;
      } else if (*c == '\n') {
        builder.FinishCluster();
        if (!builder.MakeRoom())
          return false;
        builder.BreakLine(builder.ClusterCount(), false);
      } else {
        builder.AddGlyph(*c == 'W' ? 50 : *c == 'i' ? 3 : 10, *c, kLayerGlyph, false, 0, 0);
        builder.FinishCluster();
      }
    }
    return true;
  }

  LayoutResult Finish(const char* text)
  {
    if (Feed(text) && builder.AddBreakOpportunity())
      builder.FinishCluster();
    LayoutResult result;
    builder.GetResult(result);
    return result;
  }

  LayoutBuilder builder;

private:
  FontMetrics m_metrics;
  bool m_started = false;
};

std::vector<int> LineFirsts(const LayoutResult& r)
{
  std::vector<int> firsts;
  for (const LayoutLine& line : r.lines)
    firsts.push_back(line.firstCluster);
  return firsts;
}

std::vector<int> Lefts(const LayoutResult& r, int from, int to)
{
  std::vector<int> lefts;
  for (int c = from; c < to; ++c)
    lefts.push_back(r.clusters[size_t(c)].left);
  return lefts;
}

TEST(LayoutBuilder, AnEmptyTextIsOneBlockWithOneEmptyLine)
{
  RectContainer rect = Rect(100, 50);
  Feeder feed(Settings(kAlignCentre, kAlignCentre));
  feed.Add(rect);
  feed.builder.FinishCluster(); // the end marker only
  LayoutResult r;
  feed.builder.GetResult(r);
  EXPECT_TRUE(r.clusters.empty());
  EXPECT_TRUE(r.placements.empty());
  ASSERT_EQ(r.lines.size(), 1u);
  ASSERT_EQ(r.blocks.size(), 1u);
  // Gaps 4 above the cap top and 4 below the cap bottom, free 30: the line
  // lies from 15 to 35.
  const LayoutLine& line = r.lines[0];
  EXPECT_EQ(line.bottom, 35);
  EXPECT_EQ(line.baseline, 31);
  EXPECT_EQ((std::vector<int>{line.left, line.right, line.contentRight}), (std::vector<int>{0, 0, 0}));
  const LayoutBlock& block = r.blocks[0];
  EXPECT_EQ((std::vector<int>{block.top, block.bottom, block.minLeft, block.maxRight, block.firstLine}),
            (std::vector<int>{15, 35, 0, 0, 0}));
  EXPECT_EQ((std::vector<int>{r.bounds.x, r.bounds.y, r.bounds.width, r.bounds.height}),
            (std::vector<int>{0, 15, 0, 20}));
}

TEST(LayoutBuilder, ClustersTakeTheirWidestPlacementKerningAndLetterSpacing)
{
  RectContainer rect = Rect(500, 100);
  LayoutSettings settings = Settings();
  settings.letterSpacing = 2;
  LayoutBuilder builder(settings);
  builder.AddContainer(&rect, 0, 0);
  builder.AddLineMetrics(kFont);
  // A base with a mark behind its advance, a shadow placement first.
  builder.AddPlacement({kPlacementGlyph, kLayerFirstShadow, 7, 9, 1, 1, 1});
  builder.AddGlyph(9, 1, kLayerGlyph, false, 0, 0);
  builder.AddGlyph(4, 2, kLayerGlyph, true, 0, 0);
  builder.FinishCluster();
  builder.Kern(-3);
  builder.AddGlyph(12, 3, kLayerGlyph, true, 0, 0); // a mark that starts its cluster stays put
  builder.FinishCluster();
  builder.FinishCluster(); // end marker
  LayoutResult r;
  builder.GetResult(r);
  ASSERT_EQ(r.placements.size(), 4u);
  EXPECT_EQ(r.placements[2], (GlyphPlacement{kPlacementGlyph, kLayerGlyph, 2, 4, 9, 0, 1}));
  EXPECT_EQ(r.placements[3].xOffset, 0);
  ASSERT_EQ(r.clusters.size(), 2u);
  EXPECT_EQ(r.clusters[0], (LayoutCluster{0, 0, 9, 0}));
  // Pen 11 after the spacing, 8 after the kerning; the caret takes half
  // of the kerning back.
  EXPECT_EQ(r.clusters[1], (LayoutCluster{7, 8, 20, 3}));
  EXPECT_EQ(r.lines[0].right, 20);
}

TEST(LayoutBuilder, CentringAnOddFreeSpaceRoundsTowardTheLeft)
{
  RectContainer rect = Rect(100, 50);
  Feeder feed(Settings(kAlignCentre));
  feed.Add(rect);
  const LayoutResult r = feed.Finish("aaaaaaaaai"); // 93 wide
  EXPECT_EQ(r.lines[0].left, 3);
  EXPECT_EQ(r.clusters[0].left, 3);
  EXPECT_EQ(r.lines[0].contentRight, 96);
  // Right alignment takes the whole free space.
  Feeder right(Settings(kAlignRight));
  right.Add(rect);
  EXPECT_EQ(right.Finish("aaaaaaaaai").lines[0].left, 7);
}

TEST(LayoutBuilder, OverflowBreaksAtTheLastFittingOpportunity)
{
  RectContainer rect = Rect(80, 200);
  Feeder feed;
  feed.Add(rect);
  const LayoutResult r = feed.Finish("aaa bb cccc dd");
  // "aaa bb " | "cccc dd": the break entries are at 30 and 55 wide.
  EXPECT_EQ(LineFirsts(r), (std::vector<int>{0, 7}));
  EXPECT_EQ(r.lines[1].bottom, 40);
  EXPECT_EQ(Lefts(r, 7, 14), (std::vector<int>{0, 10, 20, 30, 40, 45, 55}));
}

TEST(LayoutBuilder, JustificationSharesTheFreeSpaceAmongInnerSpaces)
{
  RectContainer rect = Rect(80, 200);
  Feeder feed(Settings(kAlignJustify));
  feed.Add(rect);
  const LayoutResult r = feed.Finish("aaa bb cccc dd\nee f g");
  ASSERT_EQ(LineFirsts(r), (std::vector<int>{0, 7, 15}));
  // Line 1 was broken at an opportunity: free 25 goes to the one inner
  // space, so "bb" ends at the edge and the trailing space is clamped.
  EXPECT_EQ(Lefts(r, 0, 7), (std::vector<int>{0, 10, 20, 30, 60, 70, 80}));
  EXPECT_EQ(r.lines[0].contentRight, 80);
  EXPECT_EQ(r.clusters[6].right, 80);
  // Lines ended by a mandatory break, and the last line, stay left-aligned.
  EXPECT_EQ(Lefts(r, 7, 14), (std::vector<int>{0, 10, 20, 30, 40, 45, 55}));
  EXPECT_EQ(r.lines[2].left, 0);
  EXPECT_EQ(r.clusters[18].left, 25);
}

TEST(LayoutBuilder, JustificationSharesAddUpWhateverTheRounding)
{
  // Three spaces of widths 5, 5 and 10 share a free space of 8 by rounded
  // running totals.
  RectContainer rect = Rect(60, 100);
  LayoutBuilder builder(Settings(kAlignJustify));
  builder.AddContainer(&rect, 0, 0);
  builder.AddLineMetrics(kFont);
  const auto glyph = [&] {
    builder.AddGlyph(8, 1, kLayerGlyph, false, 0, 0);
    builder.FinishCluster();
  };
  const auto space = [&](int width) {
    builder.AddSpace(width);
    builder.FinishCluster();
    ASSERT_TRUE(builder.AddBreakOpportunity());
  };
  glyph();
  space(5);
  glyph();
  space(5);
  glyph();
  space(10);
  glyph(); // 8+5+8+5+8+10+8 = 52 wide, 8 free
  space(5);
  glyph();
  glyph(); // overflows: breaks before these two
  ASSERT_TRUE(builder.AddBreakOpportunity());
  builder.FinishCluster();
  LayoutResult r;
  builder.GetResult(r);
  ASSERT_EQ(LineFirsts(r), (std::vector<int>{0, 8}));
  // Shares of 8 by widths 5, 5, 10: 2, 2, 4.
  EXPECT_EQ(Lefts(r, 0, 8), (std::vector<int>{0, 8, 15, 23, 30, 38, 52, 60}));
  EXPECT_EQ(r.lines[0].contentRight, 60);
}

TEST(LayoutBuilder, GridRoundsClusterWidthsAndStretchesNoSpaces)
{
  RectContainer rect = Rect(45, 100);
  LayoutSettings settings = Settings(kAlignJustify);
  settings.grid = 10;
  settings.letterSpacing = 1;
  LayoutBuilder builder(settings);
  builder.AddContainer(&rect, 0, 0);
  builder.AddLineMetrics(kFont);
  builder.AddGlyph(11, 1, kLayerGlyph, false, 0, 0);
  builder.FinishCluster();
  builder.AddSpace(3);
  builder.FinishCluster();
  ASSERT_TRUE(builder.AddBreakOpportunity());
  builder.AddGlyph(5, 1, kLayerGlyph, false, 0, 0);
  builder.FinishCluster();
  builder.AddGlyph(5, 1, kLayerGlyph, false, 0, 0);
  builder.FinishCluster();
  ASSERT_TRUE(builder.AddBreakOpportunity()); // 54 wide: breaks after the space
  builder.FinishCluster();
  LayoutResult r;
  builder.GetResult(r);
  ASSERT_EQ(LineFirsts(r), (std::vector<int>{0, 2}));
  EXPECT_EQ(Lefts(r, 0, 2), (std::vector<int>{0, 21}));
  EXPECT_EQ(r.clusters[0].right, 20);
  EXPECT_EQ(r.clusters[1].right, 31);
  EXPECT_EQ(r.lines[0].contentRight, 20); // not stretched to the edge
}

TEST(LayoutBuilder, TrailingSpacesAreNotContentAndStopAtTheEdge)
{
  RectContainer rect = Rect(50, 100);
  Feeder feed(Settings(kAlignCentre));
  feed.Add(rect);
  const LayoutResult r = feed.Finish("aaaa    b");
  ASSERT_EQ(LineFirsts(r), (std::vector<int>{0, 8}));
  // Centred by its four letters: 5 each side; the spaces stop at 50.
  EXPECT_EQ(r.lines[0].left, 5);
  EXPECT_EQ(r.lines[0].contentRight, 45);
  EXPECT_EQ(Lefts(r, 4, 8), (std::vector<int>{45, 50, 50, 50}));
  EXPECT_EQ(r.lines[0].right, 50);
  EXPECT_EQ(r.clusters[7].caretX, 50);
}

TEST(LayoutBuilder, LineHeightModesMoveTheBaselineAroundTheNaturalOne)
{
  struct Case {
    int mode;
    float height;
    int baseline, bottom;
  };
  // Natural height 20, ascent 16.
  for (const Case& c : {Case{0, 0, 16, 20}, Case{2, 10, 11, 10}, Case{2, 9, 10, 9}, Case{1, 1.5f, 21, 30},
                        Case{2, -4, 6, 0}}) {
    SCOPED_TRACE(c.height);
    RectContainer rect = Rect(100, 100);
    LayoutSettings settings = Settings();
    settings.lineHeightMode = c.mode;
    settings.lineHeight = c.height;
    Feeder feed(settings);
    feed.Add(rect);
    const LayoutResult r = feed.Finish("a\nb");
    EXPECT_EQ(r.lines[0].baseline, c.baseline);
    EXPECT_EQ(r.lines[0].bottom, c.bottom);
    EXPECT_EQ(r.lines[1].bottom, 2 * c.bottom);
  }
}

TEST(LayoutBuilder, LineSpacingAddsToTheNextLineTop)
{
  struct Case {
    int mode;
    float spacing;
    int secondBottom;
  };
  for (const Case& c : {Case{1, 0.5f, 50}, Case{2, 3, 43}, Case{2, -5, 35}}) {
    RectContainer rect = Rect(100, 100);
    LayoutSettings settings = Settings();
    settings.lineSpacingMode = c.mode;
    settings.lineSpacing = c.spacing;
    Feeder feed(settings);
    feed.Add(rect);
    EXPECT_EQ(feed.Finish("a\nb").lines[1].bottom, c.secondBottom);
  }
}

TEST(LayoutBuilder, AClusterWiderThanTheSpanGetsALineOfItsOwn)
{
  RectContainer rect = Rect(35, 200);
  Feeder feed;
  feed.Add(rect);
  const LayoutResult r = feed.Finish("Waaaaa");
  // The wide one alone, then the letters by force wherever one reaches 35.
  EXPECT_EQ(LineFirsts(r), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(r.lines[0].contentRight, 50);
  EXPECT_EQ(Lefts(r, 1, 6), (std::vector<int>{0, 10, 20, 0, 10}));
  EXPECT_EQ(r.clusters.size(), 6u);
}

TEST(LayoutBuilder, AFullContainerHandsTheLineToTheNext)
{
  RectContainer first = Rect(100, 45);
  RectContainer second = Rect(60, 30);
  Feeder feed;
  feed.Add(first);
  feed.Add(second, 200, 300);
  const LayoutResult r = feed.Finish("aa\nbb\ncc");
  ASSERT_EQ(r.lines.size(), 3u);
  ASSERT_EQ(r.blocks.size(), 2u);
  EXPECT_EQ(r.blocks[1].firstLine, 2);
  EXPECT_EQ(r.lines[2].left, 200);
  EXPECT_EQ(r.lines[2].bottom, 320);
  EXPECT_EQ(r.lines[2].baseline, 316);
  EXPECT_EQ(r.clusters[6].left, 200);
  EXPECT_EQ((std::vector<int>{r.blocks[0].top, r.blocks[0].bottom, r.blocks[1].top, r.blocks[1].bottom}),
            (std::vector<int>{0, 40, 300, 320}));
  EXPECT_EQ((std::vector<int>{r.bounds.x, r.bounds.y, r.bounds.width, r.bounds.height}),
            (std::vector<int>{0, 0, 220, 320}));
}

TEST(LayoutBuilder, WithoutRoomTheLastLineIsDroppedAndEarlierOnesStand)
{
  RectContainer rect = Rect(100, 45);
  Feeder feed;
  feed.Add(rect);
  EXPECT_FALSE(feed.Feed("aa\nbb\ncc "));
  EXPECT_FALSE(feed.builder.HasContainer());
  LayoutResult r;
  feed.builder.GetResult(r);
  ASSERT_EQ(r.lines.size(), 2u);
  ASSERT_EQ(r.blocks.size(), 1u);
  // The dropped line's first cluster stays as an empty end marker.
  ASSERT_EQ(r.clusters.size(), 7u);
  EXPECT_EQ(r.clusters[6].firstPlacement, int(r.placements.size()));
  EXPECT_EQ(r.placements.size(), 4u);
  EXPECT_EQ(r.blocks[0].bottom, 40);
}

TEST(LayoutBuilder, ALineTooHighForItsContainerLeavesNothing)
{
  RectContainer rect = Rect(100, 10);
  Feeder feed;
  feed.Add(rect);
  EXPECT_FALSE(feed.Feed("a b"));
  LayoutResult r;
  feed.builder.GetResult(r);
  EXPECT_TRUE(r.lines.empty());
  EXPECT_TRUE(r.blocks.empty());
  EXPECT_EQ((std::vector<int>{r.bounds.x, r.bounds.y, r.bounds.width, r.bounds.height}),
            (std::vector<int>{0, 0, 0, 0}));
}

TEST(LayoutBuilder, VerticalCentringUsesTheCapBox)
{
  struct Case {
    FontMetrics font;
    int vertical;
    int bottom;
  };
  // Cap box of the first: from 4 below the top to 6 above the bottom of
  // its 22-pixel line; centred in 100 it spans 44 to 56.
  const FontMetrics tall = Metrics(16, -4, 12, 0);
  for (const Case& c : {Case{tall, kAlignCentre, 62}, Case{tall, kAlignTop, 22}, Case{tall, kAlignBottom, 100},
                        Case{kFont, kAlignCentre, 60}}) {
    RectContainer rect = Rect(100, 100);
    Feeder feed(Settings(kAlignLeft, c.vertical), c.font);
    feed.Add(rect);
    EXPECT_EQ(feed.Finish("ab").lines[0].bottom, c.bottom);
  }
}

TEST(LayoutBuilder, MetricsOfALineAreTheLargestInForceOnIt)
{
  RectContainer rect = Rect(100, 200);
  Feeder feed;
  feed.Add(rect);
  feed.Feed("a");
  feed.builder.AddLineMetrics(Metrics(30, -6, 20, 0)); // 38 high
  feed.Feed("b\nc");
  feed.builder.AddLineMetrics(kFont);
  const LayoutResult r = feed.Finish("d");
  EXPECT_EQ(r.lines[0].baseline, 30);
  EXPECT_EQ(r.lines[0].bottom, 38);
  // The big font is still in force at the second line's start.
  EXPECT_EQ(r.lines[1].bottom, 76);
}

TEST(LayoutBuilder, SettingsStackCopiesTheTop)
{
  LayoutBuilder builder(Settings());
  builder.TopSettings().size = 12;
  builder.PushSettings();
  builder.TopSettings().size = 30;
  builder.TopSettings().shadows.push_back({1, 2, {3}});
  builder.PopSettings();
  EXPECT_EQ(builder.TopSettings().size, 12u);
  EXPECT_TRUE(builder.TopSettings().shadows.empty());
  EXPECT_EQ(builder.LastMetrics(), nullptr);
}

TEST(LayoutBuilder, UnderlineBandsFollowTheSettingsAcrossFontChanges)
{
  RectContainer rect = Rect(500, 100);
  const FontMetrics banded = Metrics(16, -2, 12, 0, -2, 3);
  Feeder feed(Settings(), banded);
  feed.Add(rect);
  feed.Feed("ab");
  feed.builder.PushSettings();
  feed.builder.TopSettings().underline = true;
  feed.builder.AddLineMetrics(banded); // opens at cluster 2: top -1, bottom -4
  feed.Feed("cd");
  feed.builder.AddLineMetrics(Metrics(20, -4, 14, 0, -1, 5)); // same bottom: goes on
  feed.Feed("e");
  feed.builder.AddLineMetrics(Metrics(20, -4, 14, 0, -6, 2)); // new band
  feed.Feed("f");
  feed.builder.PopSettings();
  feed.builder.AddLineMetrics(banded); // closes it
  feed.Feed("g");
  feed.builder.PushSettings();
  feed.builder.TopSettings().underline = true;
  feed.builder.AddLineMetrics(banded);
  const LayoutResult r = feed.Finish("h"); // open to the end
  ASSERT_EQ(r.bands.size(), 3u);
  const auto band = [&](size_t i) {
    const LayoutBand& b = r.bands[i];
    return std::vector<int>{b.firstCluster, b.lastCluster, b.top, b.bottom};
  };
  EXPECT_EQ(band(0), (std::vector<int>{2, 4, -1, -4}));
  EXPECT_EQ(band(1), (std::vector<int>{5, 5, -5, -7}));
  EXPECT_EQ(band(2), (std::vector<int>{7, 7, -1, -4}));
}

TEST(LayoutBuilder, AnEmptyBandIsNotKept)
{
  RectContainer rect = Rect(500, 100);
  Feeder feed;
  feed.Add(rect);
  feed.builder.TopSettings().underline = true;
  feed.builder.AddLineMetrics(Metrics(16, -2, 12, 0, -2, 3));
  feed.builder.AddLineMetrics(Metrics(16, -2, 12, 0, -6, 2)); // replaces it at once
  feed.builder.TopSettings().underline = false;
  feed.builder.AddLineMetrics(kFont); // ends the second before any cluster
  EXPECT_TRUE(feed.Finish("ab").bands.empty());
}

TEST(LayoutBuilder, StyleChangesKeepTheirAttributeAndCluster)
{
  RectContainer rect = Rect(500, 100);
  Feeder feed;
  feed.Add(rect);
  feed.Feed("a");
  AttributeRef style(new TextTest::Style("red"));
  feed.builder.AddStyleChange(style);
  feed.Feed("b");
  feed.builder.EndStyleChange();
  const LayoutResult r = feed.Finish("c");
  EXPECT_EQ(style.UseCount(), 2);
  ASSERT_EQ(r.styleChanges.size(), 2u);
  EXPECT_TRUE(r.styleChanges[0].attribute == style);
  EXPECT_EQ(r.styleChanges[0].cluster, 1);
  EXPECT_TRUE(r.styleChanges[1].attribute.IsNull());
  EXPECT_EQ(r.styleChanges[1].cluster, 2);
}

} // namespace
