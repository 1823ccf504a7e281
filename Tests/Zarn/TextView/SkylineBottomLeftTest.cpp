/*
 * Pins down where the packer puts rectangles and what skyline each insertion leaves. The skyline
 * runs from left to right as pairs of a height and the x where the segment ends, each segment
 * starting where the one before it stopped. Padding surrounds a rectangle on all sides, and the
 * reported position is that of the rectangle inside it, hence 1, 1 for the first one placed under
 * the default padding.
 */
#include "ZarN/TextView/SkylineBottomLeft.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

using Zarn::Font::PackPlacement;
using Zarn::Font::PackSize;
using Zarn::Font::SkylineBottomLeft;
using Segment = SkylineBottomLeft::Segment;

std::vector<std::pair<uint32_t, uint32_t>> Skyline(const SkylineBottomLeft& packer)
{
  std::vector<std::pair<uint32_t, uint32_t>> segments;
  for (const Segment& s : packer.Skyline())
    segments.emplace_back(s.y, s.xEnd);
  return segments;
}

void ExpectPlaced(const PackPlacement& p, uint32_t x, uint32_t y)
{
  EXPECT_TRUE(p.success);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  EXPECT_EQ(p.flags, 0u);
}

TEST(SkylineBottomLeft, PlacesSideBySideAndMergesEqualNeighbours)
{
  SkylineBottomLeft packer;
  EXPECT_EQ(packer.GetWidth(), 512u);
  EXPECT_EQ(packer.GetHeight(), 512u);
  EXPECT_EQ(packer.GetOccupancy(), 0.0f);
  ExpectPlaced(packer.Insert({10, 10}), 1, 1);
  EXPECT_EQ(Skyline(packer), (std::vector<std::pair<uint32_t, uint32_t>>{{12, 12}, {0, 512}}));
  // Padding counts as occupied: 10 + 2 x 1 = 12 a side, so 144 of the 512 x 512 pixels.
  EXPECT_EQ(packer.GetOccupancy(), 144.0f / 262144.0f);
  // The second padded square starts at x 12, and both tops are 12 high, so their segments join
  // into one that ends at 24.
  ExpectPlaced(packer.Insert({10, 10}), 13, 1);
  EXPECT_EQ(Skyline(packer), (std::vector<std::pair<uint32_t, uint32_t>>{{12, 24}, {0, 512}}));
  // A taller one spans the low ground, not the filled part.
  ExpectPlaced(packer.Insert({20, 30}), 25, 1);
}

TEST(SkylineBottomLeft, PaddingDecidesBetweenEquallyLowPlaces)
{
  // Two low places, at x 0 and x 40, either side of a step.
  const struct { uint32_t padding, x, y; } cases[] = {{1, 41, 1}, {0, 0, 0}};
  // Both low places are wide enough, 20 and 472 pixels against at most 12 needed, so height and
  // fit alone do not settle the choice.
  for (const auto& c : cases) {
    SkylineBottomLeft packer;
    packer.SetPadding(c.padding);
    packer.SetSkyline({{0, 20}, {30, 40}, {0, 512}});
    ExpectPlaced(packer.Insert({10, 10}), c.x, c.y);
  }
}

TEST(SkylineBottomLeft, SpansSeveralSegmentsAtTheirHighest)
{
  SkylineBottomLeft packer;
  packer.SetPadding(0);
  packer.SetSkyline({{5, 10}, {8, 20}, {2, 30}, {50, 512}});
  // 25 wide from x 0 covers the first three segments; their highest is 8.
  ExpectPlaced(packer.Insert({25, 4}), 0, 8);
  // The new top is 8 + 4 = 12 as far as x 25. The first two segments vanish under it, and the
  // third keeps only its part from 25 to 30.
  EXPECT_EQ(Skyline(packer), (std::vector<std::pair<uint32_t, uint32_t>>{{12, 25}, {2, 30}, {50, 512}}));
}

TEST(SkylineBottomLeft, TooLargeFailsAndChangesNothing)
{
  SkylineBottomLeft packer;
  packer.Insert({100, 100});
  const auto before = Skyline(packer);
  // With padding, 511 needs 513 pixels. The two huge sides would wrap to 1 and 0 in 32 bits, so
  // the sum must not be allowed to overflow into a size that fits.
  const PackSize tooLarge[] = {{511, 10}, {10, 511}, {0xFFFFFFFF, 10}, {10, 0xFFFFFFFE}};
  for (const PackSize& size : tooLarge) {
    const PackPlacement p = packer.Insert(size);
    EXPECT_FALSE(p.success);
    // A failed placement carries the sheet's width and height as its position, a point outside the
    // sheet.
    EXPECT_EQ(p.x, 512u);
    EXPECT_EQ(p.y, 512u);
    EXPECT_EQ(Skyline(packer), before);
  }
  // 510 + 2 fills the width exactly. It rests on the first square, whose padded top is 102, plus 1
  // of padding.
  ExpectPlaced(packer.Insert({510, 10}), 1, 103); // a smaller one still fits
}

TEST(SkylineBottomLeft, ZeroSideSucceedsAtTheOriginAndChangesNothing)
{
  SkylineBottomLeft packer;
  packer.Insert({10, 10});
  const auto before = Skyline(packer);
  // An empty rectangle gets no padding either, so it is reported at 0, 0 even though that corner
  // is taken.
  ExpectPlaced(packer.Insert({0, 40}), 0, 0);
  ExpectPlaced(packer.Insert({40, 0}), 0, 0);
  EXPECT_EQ(Skyline(packer), before);
}

TEST(SkylineBottomLeft, InsertManyStopsAtTheFirstFailure)
{
  SkylineBottomLeft packer;
  packer.Reset(64, 64);
  // Each 30 takes 32 with padding, so two fill the 64 pixels of width and the second lands at 32 +
  // 1. The 70 fails and leaves no entry, and the 5 x 5 is never tried, though it would fit above
  // them.
  const auto placed = packer.InsertMany({{30, 30}, {30, 30}, {70, 5}, {5, 5}});
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1].x, 33u);
  // Clear flattens the skyline but keeps the size given to Reset.
  packer.Clear();
  EXPECT_EQ(Skyline(packer), (std::vector<std::pair<uint32_t, uint32_t>>{{0, 64}}));
  EXPECT_EQ(packer.GetWidth(), 64u);
}

} // namespace
