#include "ZarN/TextView/LayoutResult.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Text;
using Rects = std::vector<LayoutBounds>;

// Two blocks of clusters 10 pixels wide. Block 0 (top 0): three lines of
// three clusters from x 0 (bottoms 20, 40, 60) and a line of two (bottom
// 80). Block 1 (top 100): a line of three from x 200 (bottom 120) and one of
// two (bottom 140). Sixteen clusters.
LayoutResult TwoBlocks()
{
  LayoutResult r;
  const struct {
    int32_t first, count, left, bottom;
  } lines[] = {{0, 3, 0, 20}, {3, 3, 0, 40}, {6, 3, 0, 60}, {9, 2, 0, 80}, {11, 3, 200, 120}, {14, 2, 200, 140}};
  for (const auto& l : lines) {
    LayoutLine line;
    line.firstCluster = l.first;
    line.left = l.left;
    line.right = l.left + 10 * l.count;
    line.bottom = l.bottom;
    r.lines.push_back(line);
    for (int i = 0; i < l.count; ++i)
      r.clusters.push_back({l.left + 10 * i, l.left + 10 * i, l.left + 10 * (i + 1), 0});
  }
  r.blocks = {{0, 80, 0, 30, 0}, {100, 140, 200, 230, 4}};
  return r;
}

TEST(LayoutQueries, BlocksAndLinesAreFoundByCluster)
{
  const LayoutResult r = TwoBlocks();
  EXPECT_EQ((std::vector<int>{r.GetLineCount(0), r.GetLineCount(1), r.GetLineCount(2), r.GetLineCount(-1)}),
            (std::vector<int>{4, 2, 0, 0}));
  const std::pair<int, int> blocks[] = {{0, 0}, {10, 0}, {11, 1}, {15, 1}, {-1, -1}};
  for (auto [cluster, block] : blocks)
    EXPECT_EQ(r.FindBlock(cluster), block) << cluster;
  EXPECT_EQ((std::vector<int>{r.FindLineInBlock(0, 0), r.FindLineInBlock(0, 5), r.FindLineInBlock(0, 9),
                              r.FindLineInBlock(1, 2), r.FindLineInBlock(1, 3), r.FindLineInBlock(3, 0)}),
            (std::vector<int>{0, 1, 3, 0, 1, -1}));
  EXPECT_EQ(LayoutResult().FindBlock(0), -1);
}

TEST(LayoutQueries, AClusterBoxSpansItsEdgesOverItsLine)
{
  const LayoutResult r = TwoBlocks();
  EXPECT_EQ(r.GetClusterBox(0), (LayoutBounds{0, 0, 10, 20}));
  EXPECT_EQ(r.GetClusterBox(4), (LayoutBounds{10, 20, 10, 20}));
  EXPECT_EQ(r.GetClusterBox(12), (LayoutBounds{210, 100, 10, 20})); // the block's top is the first line's
  EXPECT_EQ(r.GetClusterBox(15), (LayoutBounds{210, 120, 10, 20}));
  EXPECT_EQ(r.GetClusterBox(1, 1, 1), r.GetClusterBox(15));
}

TEST(LayoutQueries, IndicesOutsideTheResultGiveAnEmptyBoxOrNoRectangles)
{
  const LayoutResult r = TwoBlocks();
  for (int cluster : {-1, 16, 1000})
    EXPECT_EQ(r.GetClusterBox(cluster), LayoutBounds{}) << cluster;
  const int boxes[][3] = {{0, 4, 0}, {0, -1, 0}, {0, 0, 3}, {0, 0, -1}, {2, 0, 0}, {-1, 0, 0}};
  for (const auto& b : boxes)
    EXPECT_EQ(r.GetClusterBox(b[0], b[1], b[2]), LayoutBounds{}) << b[0] << " " << b[1] << " " << b[2];
  const std::pair<int, int> ranges[] = {{5, 5}, {6, 3}, {-1, 2}, {0, 17}};
  for (auto [from, to] : ranges)
    EXPECT_TRUE(r.GetSelectionRects(from, to).empty()) << from << " " << to;
  EXPECT_EQ(LayoutResult().GetClusterBox(0), LayoutBounds{});
  EXPECT_TRUE(LayoutResult().GetSelectionRects(0, 1).empty());
}

TEST(LayoutQueries, SelectionsMergeEqualLinesAndSplitPerBlock)
{
  const LayoutResult r = TwoBlocks();
  const struct {
    int from, to;
    Rects rects;
  } cases[] = {
      {1, 3, {{10, 0, 20, 20}}},                     // a run inside a line
      {0, 9, {{0, 0, 30, 60}}},                      // three full lines of one width
      {0, 11, {{0, 0, 30, 60}, {0, 60, 20, 20}}},    // the shorter last line apart
      {2, 4, {{20, 0, 10, 20}, {0, 20, 10, 20}}},    // the end of one line, the start of the next
      {10, 13, {{10, 60, 10, 20}, {200, 100, 20, 20}}}, // into the next block
      {15, 16, {{210, 120, 10, 20}}},                // the last cluster
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.GetSelectionRects(c.from, c.to), c.rects) << c.from << " " << c.to;
}

} // namespace
