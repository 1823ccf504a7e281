/*
 * Checks the glyph atlas cache on a headless device, then the functions that trim, blur and merge
 * glyph bitmaps. The cache tests insert small hand-made bitmaps and compare the returned index,
 * the stored entry and the bytes read back from the texture, so a wrong slot, position or upload
 * shows up separately. Insert answers with the index of the new entry or -1 when it refuses, and
 * Find uses the same numbering. The bitmap tests need no device, since they work on byte buffers
 * small enough to compute by hand.
 */
#include "Tests/Common/HeadlessDevice.h"

#include "Platform/Gfx/Resources.h"
#include "ZarN/TextView/GlyphBitmapOps.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <gtest/gtest.h>

namespace {

using namespace Zarn::Font;

// The pixels are one byte each, row after row from the top, and must number w * h; nothing here
// checks that.
GlyphBitmap Bitmap(int w, int h, std::vector<uint8_t> pixels, int left = 0, int top = 0, int advance = 0)
{
  GlyphBitmap b;
  b.width = w;
  b.height = h;
  b.pixels = std::move(pixels);
  b.left = left;
  b.top = top;
  b.advance = advance;
  return b;
}

// The font id is fixed, so keys differ only through the arguments, and equal arguments give equal
// keys, which the repeat and Find checks rely on.
GlyphKey Key(int glyph, int size = 20, std::set<int32_t> radii = {}, int outline = 0)
{
  GlyphKey key;
  key.fontId = 1;
  key.size = size;
  key.glyphIndex = glyph;
  key.blurRadii = std::move(radii);
  key.outlineWidth = outline;
  return key;
}

// The atlas bytes of a rectangle, read back from the device.
std::vector<uint8_t> AtlasBytes(const GlyphCache& cache, int x, int y, int w, int h)
{
  std::vector<uint8_t> bytes(size_t(w) * h);
  // The last argument is w itself, so the rows arrive without gaps and compare directly with a
  // flat list.
  cache.texture->GetTexture()->Load(0, x, y, w, h, bytes.data(), uint32_t(w));
  return bytes;
}

class GlyphCacheTest : public ::testing::Test {
protected:
  // Built before a test body runs and destroyed after it, so the device outlives the cache that
  // the body creates.
  HeadlessDevice m_device;
};

TEST_F(GlyphCacheTest, InsertsPlaceUploadAndRefuseRepeats)
{
  GlyphCache cache;
  ASSERT_NE(cache.texture, nullptr);
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("Font:GlyphCache"), cache.texture);
  EXPECT_EQ(cache.texture->textureWidth, 512);
  const GlyphBitmap a = Bitmap(3, 2, {1, 2, 3, 4, 5, 6}, -1, 7, 9);
  EXPECT_EQ(cache.Insert(Key('a'), a), 0);
  const GlyphCacheEntry& e = cache.entries[0];
  EXPECT_EQ((std::vector<int>{e.x, e.y, e.width, e.height, e.advance, e.left, e.top, e.flags}),
            (std::vector<int>{1, 1, 3, 2, 9, -1, 7, 0}));
  // The rectangle reaches one pixel beyond the 3 x 2 glyph at 1, 1 on each side, so it also proves
  // the clear border around it.
  EXPECT_EQ(AtlasBytes(cache, 0, 0, 5, 4), (std::vector<uint8_t>{0, 0, 0, 0, 0, //
                                                                0, 1, 2, 3, 0, //
                                                                0, 4, 5, 6, 0, //
                                                                0, 0, 0, 0, 0}));
  // Keys differ in every field; the same key again is refused.
  EXPECT_EQ(cache.Insert(Key('a', 21), a), 1);
  EXPECT_EQ(cache.Insert(Key('a', 20, {2}), a), 2);
  EXPECT_EQ(cache.Insert(Key('a', 20, {}, 1), a), 3);
  // The repeat brings a different bitmap on purpose: the byte at 1, 1 must still be 1 below, not
  // 9, or the refusal came after an upload.
  EXPECT_EQ(cache.Insert(Key('a'), Bitmap(1, 1, {9})), -1);
  EXPECT_EQ(cache.entries.size(), 4u);
  EXPECT_EQ(cache.keys.size(), 4u);
  EXPECT_EQ(cache.Find(Key('a', 20, {2})), 2);
  EXPECT_EQ(cache.Find(Key('b')), -1);
  EXPECT_EQ(AtlasBytes(cache, 1, 1, 1, 1), (std::vector<uint8_t>{1}));
}

TEST_F(GlyphCacheTest, AZeroSizedGlyphGetsAnEntryAtTheOriginWithoutUpload)
{
  GlyphCache cache;
  // The advance of 6 must survive although there are no pixels, since a blank still moves the pen.
  EXPECT_EQ(cache.Insert(Key(' '), Bitmap(0, 0, {}, 0, 0, 6)), 0);
  const GlyphCacheEntry& e = cache.entries[0];
  EXPECT_EQ((std::vector<int>{e.x, e.y, e.width, e.height, e.advance}), (std::vector<int>{0, 0, 0, 0, 6}));
  EXPECT_EQ(cache.packer.GetOccupancy(), 0.0f);
}

TEST_F(GlyphCacheTest, AFullAtlasRefusesAndChangesNothing)
{
  GlyphCache cache;
  std::vector<uint8_t> big(500 * 500, 1);
  // Of 512 pixels this leaves a strip of at most 12 on either axis: too narrow for the 20 x 20
  // glyph, enough for the 8 x 8 one.
  EXPECT_EQ(cache.Insert(Key(1), Bitmap(500, 500, big)), 0);
  // A copy, not a reference, or the comparison after the refused insert would compare the map with
  // itself.
  const auto keys = cache.keys;
  EXPECT_EQ(cache.Insert(Key(2), Bitmap(20, 20, std::vector<uint8_t>(400, 2))), -1);
  EXPECT_EQ(cache.keys, keys);
  EXPECT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(cache.Insert(Key(3), Bitmap(8, 8, std::vector<uint8_t>(64, 3))), 1); // still room beside it
}

TEST(GlyphBitmapOps, TrimFindsTheInkedRectangle)
{
  const uint8_t buffer[] = {0, 0, 0, 0, //
                            0, 0, 5, 0, //
                            0, 7, 0, 0, //
                            0, 0, 0, 0};
  int x = 0, y = 0, w = 4, h = 4;
  TrimGlyphMargins(buffer, x, y, w, h, 4);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{1, 1, 2, 2}));
  const uint8_t empty[4] = {};
  // The call before wrote its result into these variables, so they need resetting to the full 2 x
  // 2 rectangle.
  x = y = 0;
  w = h = 2;
  TrimGlyphMargins(empty, x, y, w, h, 2);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST(GlyphBitmapOps, BlurSpreadsByThePassesOfTheRadius)
{
  const GlyphBitmap dot = Bitmap(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, 2, 10, 8);
  // Radius 0: only trimmed.
  const GlyphBitmap trimmed = BlurGlyphBitmap(dot, 0);
  // The dot lies one column and one row inside its bitmap, so left goes from 2 to 3 while top,
  // which counts upwards, drops from 10 to 9.
  EXPECT_EQ((std::vector<int>{trimmed.width, trimmed.height, trimmed.left, trimmed.top, trimmed.advance}),
            (std::vector<int>{1, 1, 3, 9, 8}));
  EXPECT_EQ(trimmed.pixels, std::vector<uint8_t>{255});
  // Radius 1: the passes are 0, 0 and 1, one box of 3 each way: 255 -> 85
  // per axis, so 28 in the 3 x 3 around the dot (rounded).
  const GlyphBitmap one = BlurGlyphBitmap(dot, 1);
  EXPECT_EQ((std::vector<int>{one.width, one.height, one.left, one.top}), (std::vector<int>{3, 3, 2, 10}));
  EXPECT_EQ(one.pixels, std::vector<uint8_t>(9, 28));
  // Radius 2: passes 0, 1 and 1, so it reaches two pixels out.
  const GlyphBitmap two = BlurGlyphBitmap(dot, 2);
  // Two pixels on each side of the trimmed dot: 1 + 4 = 5 wide, left 3 - 2 = 1 and top 9 + 2 = 11.
  EXPECT_EQ(two.width, 5);
  EXPECT_EQ(two.left, 1);
  EXPECT_EQ(two.top, 11);
  // Nothing inked, or nothing at all: an unchanged copy.
  const GlyphBitmap blank = Bitmap(2, 2, {0, 0, 0, 0}, 4, 4);
  const GlyphBitmap blurred = BlurGlyphBitmap(blank, 3);
  EXPECT_EQ((std::vector<int>{blurred.width, blurred.height, blurred.left}), (std::vector<int>{2, 2, 4}));
  EXPECT_EQ(BlurGlyphBitmap(Bitmap(0, 0, {}), 3).width, 0);
}

TEST(GlyphBitmapOps, MergeScreensIntoTheUnion)
{
  GlyphBitmap accumulated;
  const GlyphBitmap a = Bitmap(2, 1, {100, 200}, 0, 5);
  MergeGlyphBitmaps(accumulated, a);
  EXPECT_EQ(accumulated.pixels, a.pixels); // into an empty one: a copy

  // With itself: the size stays, each byte screens with itself.
  GlyphBitmap self = a;
  MergeGlyphBitmaps(self, a);
  EXPECT_EQ((std::vector<int>{self.width, self.height}), (std::vector<int>{2, 1}));
  // Screening multiplies the distances from 255 with rounding: 100 gives 255 - 94 = 161 and 200
  // gives 255 - 12 = 243.
  EXPECT_EQ(self.pixels, (std::vector<uint8_t>{uint8_t(255 - (155 * 155 + 127) / 255), uint8_t(255 - (55 * 55 + 127) / 255)}));

  // A bitmap one right and one down grows the union to 3 x 2.
  MergeGlyphBitmaps(accumulated, Bitmap(2, 1, {255, 50}, 1, 4));
  EXPECT_EQ((std::vector<int>{accumulated.left, accumulated.top, accumulated.width, accumulated.height}),
            (std::vector<int>{0, 5, 3, 2}));
  // The second bitmap fills columns 1 and 2 of the lower row; pixels that neither bitmap covers
  // become 0.
  EXPECT_EQ(accumulated.pixels, (std::vector<uint8_t>{100, 200, 0, 0, 255, 50}));
}

} // namespace
