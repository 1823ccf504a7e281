#include "Platform/Gfx/Resources.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

constexpr int kOpaqueRowsWidth = 300, kOpaqueRowsHeight = 80;
// A padded atlas page: an opaque picture of a size no multiple of the
// texture's opacity blocks, then texels that are not opaque.
constexpr int kOpaqueRowsPageWidth = 256, kOpaqueRowsPageHeight = 64;
constexpr int kOpaqueRowsPictureWidth = 203, kOpaqueRowsPictureHeight = 50;
// Where the picture of the holed page has a clear texel.
constexpr int kOpaqueRowsHoleX = 100, kOpaqueRowsHoleY = 20;

std::vector<uint32_t> OpaqueRowsPage(bool holed)
{
  std::vector<uint32_t> texels(kOpaqueRowsPageWidth * kOpaqueRowsPageHeight);
  for (uint32_t i = 0; i < texels.size(); ++i) {
    const uint32_t x = i % kOpaqueRowsPageWidth, y = i / kOpaqueRowsPageWidth;
    const bool picture = x < kOpaqueRowsPictureWidth && y < kOpaqueRowsPictureHeight;
    texels[i] = Rgba(i * 37 % 256, i * 91 % 256, i * 13 % 256, picture ? 255 : 30 + i % 200);
  }
  if (holed)
    texels[kOpaqueRowsHoleY * kOpaqueRowsPageWidth + kOpaqueRowsHoleX] = Rgba(9, 200, 70, 0);
  return texels;
}

// A sprite: its corners' pixels, turned about its first corner, and the
// texels they show.
struct OpaqueRowsSprite {
  const char* name;
  float x0, y0, x1, y1;
  float u0, v0, u1, v1; // in texels
  float turn = 0;
  uint8_t red = 255; // below 255: tinted by an opaque colour
};

// Texel for pixel, cut by the target's edges, flipped as the game's
// pictures are drawn, moved by a fraction, tinted, turned, magnified, and
// reading past the picture into the page's clear texels.
const OpaqueRowsSprite kOpaqueRowsSprites[] = {
    {"texel for pixel", 10, 5, 213, 55, 0, 0, 203, 50},
    {"cut on the left", -40, 20, 163, 70, 0, 0, 203, 50},
    {"cut on the right", 150, 12, 353, 62, 0, 0, 203, 50},
    {"cut above and below", 40, -10, 243, 90, 0, 0, 203, 50},
    {"flipped", 60, 30, 263, 80, 0, 50, 203, 0},
    {"moved a fraction", 20.3f, 8.6f, 223.3f, 58.6f, 0, 0, 203, 50},
    {"tinted", 30, 25, 233, 75, 0, 0, 203, 50, 0, 140},
    {"turned", 80, 4, 180, 44, 3, 2, 103, 42, 0.3f},
    {"magnified", 0, 0, 300, 80, 10, 5, 160, 45},
    {"into the padding", 100, 10, 300, 70, 60, 10, 260, 70},
    {"narrow", 250, 3, 290, 40, 5, 5, 45, 42},
};

struct OpaqueRowsDraw {
  const char* name;
  Filter filter;
  AddressMode address;
  bool blended = true;
  uint8_t writeMask = WriteAll;
  bool holed = false;
};

const OpaqueRowsDraw kOpaqueRowsDraws[] = {
    {"point", Filter::Point, AddressMode::Clamp},
    {"linear", Filter::Linear, AddressMode::Clamp},
    {"point wrapped", Filter::Point, AddressMode::Wrap},
    {"linear wrapped", Filter::Linear, AddressMode::Wrap},
    {"not blended", Filter::Linear, AddressMode::Clamp, false},
    {"colour channels only", Filter::Point, AddressMode::Clamp, true, WriteAll & ~8u},
    {"holed", Filter::Point, AddressMode::Clamp, true, WriteAll, true},
    {"holed linear", Filter::Linear, AddressMode::Clamp, true, WriteAll, true},
};

// The target before the sprites: a pattern in every channel, or a clear.
uint32_t OpaqueRowsUnder(int x, int y)
{
  return Rgba((x * 7 + y) % 256, (y * 11) % 256, (x * y) % 256, (x + y * 3) % 256);
}

// Each sprite alone, one after another. With a depth test that every pixel
// passes, each polygon is drawn by the general rule, reading its target.
std::vector<uint32_t> OpaqueRowsRender(const OpaqueRowsDraw& draw, const OpaqueRowsSprite& sprite, bool depth,
                                       unsigned threads, bool cleared)
{
  Rig rig(kOpaqueRowsWidth, kOpaqueRowsHeight, threads);
  if (cleared) {
    rig.Clear(Rgba(20, 40, 60, 128));
  } else {
    uint32_t* texels = rig.target->Texels();
    for (int y = 0; y < kOpaqueRowsHeight; ++y)
      for (int x = 0; x < kOpaqueRowsWidth; ++x)
        texels[y * kOpaqueRowsWidth + x] = OpaqueRowsUnder(x, y);
  }
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(kOpaqueRowsPageWidth, kOpaqueRowsPageHeight, OpaqueRowsPage(draw.holed)));
  rig.SetSampler(draw.filter, draw.address, draw.address);
  rig.SetDepth({depth, depth, Comparison::Always});
  rig.SetBlend(draw.blended ? BlendDesc{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                        BlendFactor::Zero, draw.writeMask}
                            : BlendDesc{false, BlendFactor::One, BlendFactor::Zero, BlendFactor::One,
                                        BlendFactor::Zero, draw.writeMask});
  const OpaqueRowsSprite& s = sprite;
  auto at = [&](float x, float y, float u, float v) {
    const float dx = x - s.x0, dy = y - s.y0;
    return Vertex{s.x0 + dx * std::cos(s.turn) - dy * std::sin(s.turn),
                  s.y0 + dx * std::sin(s.turn) + dy * std::cos(s.turn),
                  0,
                  s.red,
                  255,
                  static_cast<uint8_t>(s.red == 255 ? 255 : 90),
                  255,
                  u / kOpaqueRowsPageWidth,
                  v / kOpaqueRowsPageHeight};
  };
  const Vertex v[4] = {at(s.x0, s.y0, s.u0, s.v0), at(s.x1, s.y0, s.u1, s.v0), at(s.x1, s.y1, s.u1, s.v1),
                       at(s.x0, s.y1, s.u0, s.v1)};
  std::vector<Vertex> quad;
  for (const int i : {0, 1, 2, 2, 3, 0})
    quad.push_back(v[i]);
  rig.Draw(Topology::TriangleList, quad);
  return rig.Pixels();
}

// A texture told which part of its stored texels is opaque answers every
// box as the search of those texels would, for pictures stored in part,
// cutting blocks or filling them, and a level whose rest repeats them.
TEST(GfxOpaqueRows, ATextureToldItsOpaquePartAnswersAsItsSearchWould)
{
  struct SCase { int width, height, storedWidth, storedHeight, opaqueWidth, opaqueHeight; };
  for (const SCase c : {SCase{8, 4, 8, 4, 8, 4}, SCase{64, 32, 27, 19, 17, 9}, SCase{128, 64, 90, 50, 80, 40},
                        SCase{32, 32, 32, 32, 16, 16}, SCase{64, 16, 50, 16, 1, 16}, SCase{16, 16, 16, 16, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.storedWidth << "x" << c.storedHeight << " opaque " << c.opaqueWidth << "x"
                                    << c.opaqueHeight);
    TextureDesc desc;
    desc.width = c.width;
    desc.height = c.height;
    auto stored = [&c] {
      OwnedTexels texels(static_cast<uint32_t*>(std::calloc(size_t(c.storedWidth) * c.storedHeight, 4)));
      for (int y = 0; y < c.storedHeight; ++y)
        for (int x = 0; x < c.storedWidth; ++x) {
          const bool opaque = x < c.opaqueWidth && y < c.opaqueHeight;
          // Beyond the opaque part: zeros, and a translucent stripe.
          texels[size_t(y) * c.storedWidth + x] = opaque ? Rgba(x, y, 3, 255) : x % 7 == 0 ? Rgba(1, 2, 3, 254) : 0;
        }
      return texels;
    };
    const Texture told(desc, stored(), c.storedWidth, c.storedHeight), searched(desc, stored(), c.storedWidth,
                                                                                c.storedHeight);
    told.KnowOpaque(c.opaqueWidth, c.opaqueHeight);
    searched.FindOpaqueBlocks();
    std::mt19937 random(11);
    for (int i = 0; i < 3000; ++i) {
      const int x0 = int(random() % c.width), y0 = int(random() % c.height);
      const int x1 = std::min(c.width, x0 + 1 + int(random() % (i % 2 ? 40 : 8)));
      const int y1 = std::min(c.height, y0 + 1 + int(random() % (i % 2 ? 40 : 8)));
      ASSERT_EQ(told.IsOpaque(x0, y0, x1, y1), searched.IsOpaque(x0, y0, x1, y1))
          << x0 << " " << y0 << " " << x1 << " " << y1;
    }
  }
}

} // namespace

// Opaque pictures are written without reading their target, their texels
// drawn one for one copied row by row: every pixel comes out as the general
// rule draws it, over a patterned target and over a clear, on one thread and
// in row bands. Write masks, clear texels read and tints keep the rule's
// blend wherever it differs.
TEST(GfxOpaqueRows, OpaquePicturesDrawAsTheGeneralRuleDrawsThem)
{
  for (const OpaqueRowsDraw& draw : kOpaqueRowsDraws)
    for (const OpaqueRowsSprite& sprite : kOpaqueRowsSprites)
      for (const bool cleared : {false, true}) {
        const auto general = OpaqueRowsRender(draw, sprite, true, 1, cleared);
        for (const unsigned threads : {1u, 3u}) {
          const auto drawn = OpaqueRowsRender(draw, sprite, false, threads, cleared);
          EXPECT_EQ(drawn, general) << draw.name << ", " << sprite.name << ", " << threads << " threads"
                                    << (cleared ? ", cleared" : "") << ": first difference at "
                                    << FirstDifference(drawn, general, kOpaqueRowsWidth);
        }
      }
}

// A picture with one clear texel is blended there: the target shows through
// with alpha 0, as it must whether the rest of the picture is opaque or not.
TEST(GfxOpaqueRows, AClearTexelInAnOpaquePictureLetsTheTargetThrough)
{
  const OpaqueRowsSprite& sprite = kOpaqueRowsSprites[0];
  const int x = static_cast<int>(sprite.x0) + kOpaqueRowsHoleX, y = static_cast<int>(sprite.y0) + kOpaqueRowsHoleY;
  for (const Filter filter : {Filter::Point, Filter::Linear})
    for (const unsigned threads : {1u, 3u}) {
      const OpaqueRowsDraw draw{"holed", filter, AddressMode::Clamp, true, WriteAll, true};
      const auto drawn = OpaqueRowsRender(draw, sprite, false, threads, false);
      EXPECT_EQ(drawn[y * kOpaqueRowsWidth + x], OpaqueRowsUnder(x, y) & 0x00FFFFFFu)
          << "filter " << static_cast<int>(filter) << ", " << threads << " threads";
      EXPECT_EQ(drawn[y * kOpaqueRowsWidth + x + 1], OpaqueRowsPage(true)[kOpaqueRowsHoleY * kOpaqueRowsPageWidth +
                                                                           kOpaqueRowsHoleX + 1]);
    }
}

// Whether a box of texels is opaque is answered as reading each of them
// would, for boxes within and across the opacity blocks, at a level's edge
// and along a picture's edge that cuts blocks.
TEST(GfxOpaqueRows, ATexturesOpaqueBoxesAreThoseWhoseTexelsAreAllOpaque)
{
  constexpr int kWidth = 75, kHeight = 41;
  std::vector<uint32_t> texels(kWidth * kHeight);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const int x = i % kWidth, y = i / kWidth;
    const bool clear = x >= 53 || y >= 35 || (x == 20 && y == 7) || (x == 38 && y >= 18 && y < 21);
    texels[static_cast<size_t>(i)] = Rgba(x, y, 9, clear ? (x + y) % 255 : 255);
  }
  TextureDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  Texture texture(desc);
  texture.Store(0, 0, 0, kWidth, kHeight, texels.data(), kWidth * 4);
  EXPECT_FALSE(texture.IsOpaque(0, 0, 4, 4)); // not worked out yet
  texture.FindOpaqueBlocks();
  std::mt19937 random(7);
  int opaque = 0;
  for (int i = 0; i < 4000; ++i) {
    int x0 = static_cast<int>(random() % kWidth), x1 = static_cast<int>(random() % kWidth) + 1;
    int y0 = static_cast<int>(random() % kHeight), y1 = static_cast<int>(random() % kHeight) + 1;
    if (i % 2 == 0) { // small boxes, most of them opaque
      x1 = std::min(kWidth, x0 + 1 + static_cast<int>(random() % 20));
      y1 = std::min(kHeight, y0 + 1 + static_cast<int>(random() % 20));
    }
    if (x0 >= x1 || y0 >= y1)
      continue;
    bool expected = true;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        expected &= texels[static_cast<size_t>(y * kWidth + x)] >= 0xFF000000u;
    opaque += expected;
    ASSERT_EQ(texture.IsOpaque(x0, y0, x1, y1), expected) << x0 << " " << y0 << " " << x1 << " " << y1;
  }
  EXPECT_GT(opaque, 500);
  EXPECT_TRUE(texture.IsOpaque(21, 0, 38, 35));
  EXPECT_FALSE(texture.IsOpaque(21, 0, 39, 35));
  EXPECT_FALSE(texture.IsOpaque(21, 0, 38, 36));
}
