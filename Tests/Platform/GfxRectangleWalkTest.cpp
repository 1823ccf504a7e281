#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

constexpr int kRectWalkWidth = 100, kRectWalkHeight = 40;

// A sprite as four corners in drawing order, each with its texture position.
struct RectWalkCorner {
  float x, y, u, v;
};
struct RectWalkSprite {
  const char* name;
  RectWalkCorner corners[4];
  uint8_t red; // 255 with the other channels: drawn white, untinted
};

// Upright sprites at whole and fractional positions, one texel per pixel and
// scaled, wider than a span, cut by each edge of the target; and rotated or
// sheared ones, which are walked edge by edge.
const RectWalkSprite kRectWalkSprites[] = {
    {"whole", {{2, 1, 0, 0}, {6, 1, 1, 0}, {6, 5, 1, 1}, {2, 5, 0, 1}}, 255},
    {"quarters", {{8.25f, 2.75f, 0, 0}, {12.25f, 2.75f, 1, 0}, {12.25f, 6.75f, 1, 1}, {8.25f, 6.75f, 0, 1}}, 255},
    {"tinted", {{14.6f, 1.3f, -0.5f, 0}, {21.1f, 1.3f, 1.5f, 0}, {21.1f, 9.9f, 1.5f, 2}, {14.6f, 9.9f, -0.5f, 2}}, 90},
    {"scaled", {{23.5f, 2.2f, 0, 0}, {29.5f, 2.2f, 1, 0}, {29.5f, 8.2f, 1, 1}, {23.5f, 8.2f, 0, 1}}, 255},
    {"wide", {{3.4f, 11.6f, 0, 0}, {90.4f, 11.6f, 6, 0}, {90.4f, 15.6f, 6, 1}, {3.4f, 15.6f, 0, 1}}, 160},
    {"left edge", {{-2.7f, 17, 0, 0}, {3.3f, 17, 1, 0}, {3.3f, 23, 1, 1}, {-2.7f, 23, 0, 1}}, 255},
    {"top edge", {{40.2f, -3.6f, 0, 0}, {44.2f, -3.6f, 1, 0}, {44.2f, 2.4f, 1, 1}, {40.2f, 2.4f, 0, 1}}, 200},
    {"right edge", {{96.1f, 20.5f, 0, 0}, {104.1f, 20.5f, 2, 0}, {104.1f, 24.5f, 2, 1}, {96.1f, 24.5f, 0, 1}}, 255},
    {"bottom edge", {{60.9f, 37.3f, 0, 0}, {70.4f, 37.3f, 1, 0}, {70.4f, 43.3f, 1, 1}, {60.9f, 43.3f, 0, 1}}, 255},
    {"corner", {{-5.5f, 35.5f, 0, 0}, {110.5f, 35.5f, 8, 0}, {110.5f, 45.5f, 8, 1}, {-5.5f, 45.5f, 0, 1}}, 120},
    {"mirrored", {{50, 20, 1, 1}, {58, 20, 0, 1}, {58, 28, 0, 0}, {50, 28, 1, 0}}, 255},
    {"rotated", {{72, 18, 0, 0}, {80, 22, 1, 0}, {76, 30, 1, 1}, {68, 26, 0, 1}}, 255},
    {"sheared", {{30.5f, 20.25f, 0, 0}, {38.5f, 20.25f, 1, 0}, {41.5f, 26.25f, 1, 1}, {33.5f, 26.25f, 0, 1}}, 255},
};

struct RectWalkDraw {
  Filter filter;
  bool blended;
  AddressMode addressV = AddressMode::Clamp;
};

// How the sprites are drawn: in one draw, where an upright sprite is walked
// as a rectangle; in one draw with a depth test every pixel passes, where
// each polygon is walked edge by edge; one triangle per draw, never paired.
enum class RectWalkMode { Together, WithDepth, Apart };

// Upright sprites one texel per pixel, taller than a batch of spans and up to
// a span wide or just wider, cut by the target's edges: each row's values
// step exactly from the last row's. Drawn wrapping down the texture, so that
// every row shows which texel row it read.
const RectWalkSprite kRectWalkTallSprites[] = {
    {"tall", {{5, 0, 0, 0}, {9, 0, 1, 0}, {9, 37, 1, 9.25f}, {5, 37, 0, 9.25f}}, 255},
    {"tall quarters", {{12.25f, -3.5f, 0, 0}, {28.25f, -3.5f, 4, 0}, {28.25f, 36.5f, 4, 10}, {12.25f, 36.5f, 0, 10}},
     255},
    {"tall tinted", {{31, 2, 0.5f, 0}, {45, 2, 4, 0}, {45, 38, 4, 9}, {31, 38, 0.5f, 9}}, 90},
    {"span wide", {{20, 21, 0, 0}, {84, 21, 16, 0}, {84, 60, 16, 9.75f}, {20, 60, 0, 9.75f}}, 170},
    {"past a span", {{30.5f, 4.5f, 0, 0}, {95.5f, 4.5f, 16.25f, 0}, {95.5f, 24.5f, 16.25f, 5}, {30.5f, 24.5f, 0, 5}},
     255},
};

std::vector<uint32_t> RectWalkRender(const RectWalkDraw& draw, RectWalkMode mode, unsigned threads,
                                     std::span<const RectWalkSprite> sprites = kRectWalkSprites)
{
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, 40 + i * 5, 70 + i * 11);
  Rig rig(kRectWalkWidth, kRectWalkHeight, threads);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(4, 4, texels));
  rig.SetSampler(draw.filter, AddressMode::Wrap, draw.addressV);
  rig.SetBlend(draw.blended ? BlendDesc{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                        BlendFactor::Zero, WriteAll}
                            : BlendDesc{});
  rig.Clear(Rgba(20, 40, 60, 255));
  if (mode == RectWalkMode::WithDepth)
    rig.SetDepth({true, true, Comparison::Always});
  else
    rig.SetDepth({false, false, Comparison::Always});
  // Three times over: enough triangles for a threaded draw to share out by rows.
  std::vector<Vertex> all;
  for (int round = 0; round < 3; ++round)
    for (const RectWalkSprite& s : sprites) {
      const bool white = s.red == 255;
      auto vertex = [&](int i) {
        const RectWalkCorner& c = s.corners[i];
        return Vertex{c.x, c.y, 0, s.red, static_cast<uint8_t>(white ? 255 : 200), 255,
                      static_cast<uint8_t>(white ? 255 : 180), c.u, c.v};
      };
      for (const int i : {0, 1, 2, 2, 3, 0})
        all.push_back(vertex(i));
    }
  if (mode == RectWalkMode::Apart)
    for (size_t i = 0; i < all.size(); i += 3)
      rig.Draw(Topology::TriangleList, {all[i], all[i + 1], all[i + 2]});
  else
    rig.Draw(Topology::TriangleList, all);
  return rig.Pixels();
}

} // namespace

// Upright sprites walked as rectangles give the pixels of the same polygons
// walked edge by edge, on one thread and in row bands. With point sampling
// they are also the pixels of their triangles drawn apart; linear filtering
// may tell a pair's planes (taken from other corners) from its triangles'
// by a last bit, which the rectangle walk neither causes nor changes.
TEST(GfxRectangleWalk, UprightSpritesDrawAsTheirPolygonsWalkedEdgeByEdge)
{
  const RectWalkDraw draws[] = {{Filter::Point, true}, {Filter::Point, false}, {Filter::Linear, true}};
  for (const RectWalkDraw& draw : draws) {
    const auto edges = RectWalkRender(draw, RectWalkMode::WithDepth, 1);
    EXPECT_NE(std::count(edges.begin(), edges.end(), Rgba(20, 40, 60, 255)), kRectWalkWidth * kRectWalkHeight);
    const std::string what = "filter " + std::to_string(static_cast<int>(draw.filter)) + " blended " +
                             std::to_string(draw.blended);
    for (const unsigned threads : {1u, 3u}) {
      const auto together = RectWalkRender(draw, RectWalkMode::Together, threads);
      EXPECT_EQ(together, edges) << what << ", " << threads << " threads: first difference at "
                                 << FirstDifference(together, edges, kRectWalkWidth);
    }
    if (draw.filter == Filter::Point) {
      const auto apart = RectWalkRender(draw, RectWalkMode::Apart, 1);
      EXPECT_EQ(apart, edges) << what << ": first difference at " << FirstDifference(apart, edges, kRectWalkWidth);
    }
  }
}

// Rows whose values all step exactly are set up by a shorter loop than the
// others: they draw as the same polygons walked edge by edge, batch after
// batch of rows, and in row bands.
TEST(GfxRectangleWalk, TallUprightSpritesDrawAsTheirPolygonsWalkedEdgeByEdge)
{
  const RectWalkDraw draws[] = {{Filter::Point, true, AddressMode::Wrap},
                                {Filter::Point, false, AddressMode::Wrap},
                                {Filter::Linear, true, AddressMode::Wrap}};
  for (const RectWalkDraw& draw : draws) {
    const auto edges = RectWalkRender(draw, RectWalkMode::WithDepth, 1, kRectWalkTallSprites);
    EXPECT_NE(std::count(edges.begin(), edges.end(), Rgba(20, 40, 60, 255)), kRectWalkWidth * kRectWalkHeight);
    const std::string what = "filter " + std::to_string(static_cast<int>(draw.filter)) + " blended " +
                             std::to_string(draw.blended);
    for (const unsigned threads : {1u, 3u}) {
      const auto together = RectWalkRender(draw, RectWalkMode::Together, threads, kRectWalkTallSprites);
      EXPECT_EQ(together, edges) << what << ", " << threads << " threads: first difference at "
                                 << FirstDifference(together, edges, kRectWalkWidth);
    }
  }
}

namespace {

// A sprite's shape, drawn at several places in a row: from the second on,
// each is of the last one's shape and goes straight from its corners to the
// rows' loop, where it qualifies.
// How a shape's sprites at every third place (after two of the shape itself)
// differ from it: not at all, by the last corner moved (no parallelogram), by
// a tint, or mirrored.
enum class SpriteRowsOdd { Same, Skewed, Tinted, Mirrored };
struct SpriteRowsShape {
  const char* name;
  RectWalkCorner corners[4]; // at the first place
  uint8_t red;               // 255: untinted, else its tint's red
  SpriteRowsOdd odd = SpriteRowsOdd::Same;
};
const SpriteRowsShape kSpriteRowsShapes[] = {
    {"one for one", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, 255},
    {"wider than the texture", {{0, 0, 0, 0}, {13, 0, 3.25f, 0}, {13, 3, 3.25f, 0.75f}, {0, 3, 0, 0.75f}}, 255},
    {"mirrored", {{0, 0, 1, 0}, {4, 0, 0, 0}, {4, 4, 0, 1}, {0, 4, 1, 1}}, 255},
    {"upside down", {{0, 0, 0, 1}, {4, 0, 1, 1}, {4, 4, 1, 0}, {0, 4, 0, 0}}, 255},
    {"turned 90", {{0, 0, 0, 1}, {4, 0, 0, 0}, {4, 4, 1, 0}, {0, 4, 1, 1}}, 255},
    {"tall, wrapping down", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 11, 1, 2.75f}, {0, 11, 0, 2.75f}}, 255},
    {"wrapping across", {{0, 0, 0.25f, 0}, {4, 0, 1.25f, 0}, {4, 4, 1.25f, 1}, {0, 4, 0.25f, 1}}, 255},
    {"half a texel in", {{0, 0, 0.125f, 0.125f}, {3, 0, 0.875f, 0.125f}, {3, 3, 0.875f, 0.875f}, {0, 3, 0.125f, 0.875f}},
     255},
    {"scaled", {{0, 0, 0, 0}, {6, 0, 1, 0}, {6, 5, 1, 1}, {0, 5, 0, 1}}, 255},
    {"tinted", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, 120},
    {"every third skewed", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, 255, SpriteRowsOdd::Skewed},
    {"every third tinted", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, 120, SpriteRowsOdd::Tinted},
    {"every third mirrored", {{0, 0, 0, 0}, {4, 0, 1, 0}, {4, 4, 1, 1}, {0, 4, 0, 1}}, 255, SpriteRowsOdd::Mirrored},
};
// Where each shape is drawn, by its first corner: whole pixels, quarters,
// 1/256 of a pixel on and odd fractions, corners on pixel centres, and cut
// by each edge of the target.
const float kSpriteRowsPlaces[][2] = {{3, 2},          {9.25f, 2.75f}, {15.00390625f, 3.5f}, {21.3f, 1.7f},
                                      {27.5f, 2.5f},   {-2.6f, 8},     {40, -2.25f},         {97.4f, 14.1f},
                                      {60.7f, 37.8f},  {-1.5f, 36.5f}, {33.125f, 20.875f},   {46.6f, 24.2f},
                                      {52, 30},        {58.5f, 30.5f}, {64, 30}};

struct SpriteRowsDraw {
  Filter filter;
  BlendDesc blend;
  bool indexed; // corners shared through an index buffer, or repeated
};
const SpriteRowsDraw kSpriteRowsDraws[] = {
    {Filter::Point, {true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero}, true},
    {Filter::Point, {true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero}, false},
    {Filter::Point, {}, true},
    {Filter::Point, {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::One, BlendFactor::Zero}, true},
    {Filter::Point, {true, BlendFactor::One, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::InvSrcAlpha}, true},
    {Filter::Linear, {true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero}, true},
};

// Every shape at every place, a draw a shape, then one more sprite in a
// draw of its own (or, frames true, in three frames of a target keeping its
// frames: the second the same, the third with that sprite moved, so that
// only a part of the rows is drawn again); the target's pixels after each
// frame, and how many rows the last one drew again.
std::vector<std::vector<uint32_t>> SpriteRowsRender(const SpriteRowsDraw& draw, RectWalkMode mode, unsigned threads,
                                                    bool frames, int* rowsRedrawn = nullptr)
{
  // Opaque, clear and translucent texels, so that groups of each kind come.
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, 40 + i * 5, i % 4 == 0 ? 255 : i % 4 == 1 ? 0 : 50 + i * 12);
  Rig rig(kRectWalkWidth, kRectWalkHeight, threads);
  if (frames)
    rig.target->KeepFrames();
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(4, 4, texels));
  rig.SetSampler(draw.filter, AddressMode::Wrap, AddressMode::Wrap);
  rig.SetBlend(draw.blend);
  if (mode == RectWalkMode::WithDepth)
    rig.SetDepth({true, true, Comparison::Always});
  else
    rig.SetDepth({false, false, Comparison::Always});
  auto drawSprites = [&](const SpriteRowsShape& s, std::span<const float[2]> places, float moved) {
    const bool white = s.red == 255;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    for (const auto& place : places) {
      const bool odd = (&place - places.data()) % 3 == 2;
      const SpriteRowsOdd change = odd ? s.odd : SpriteRowsOdd::Same;
      const bool tinted = change == SpriteRowsOdd::Tinted || (!white && s.odd != SpriteRowsOdd::Tinted);
      auto vertex = [&](int i) {
        const RectWalkCorner& c = s.corners[i];
        const float skew = change == SpriteRowsOdd::Skewed && i == 3 ? 0.75f : 0.0f;
        const float u = change == SpriteRowsOdd::Mirrored ? 1.0f - c.u : c.u;
        return Vertex{c.x + place[0] + moved + skew, c.y + place[1], 0, tinted ? s.red : uint8_t{255},
                      static_cast<uint8_t>(tinted ? 200 : 255), 255, static_cast<uint8_t>(tinted ? 180 : 255), u, c.v};
      };
      const auto base = static_cast<uint16_t>(vertices.size());
      if (draw.indexed) {
        for (int i = 0; i < 4; ++i)
          vertices.push_back(vertex(i));
        for (const int i : {0, 1, 2, 2, 3, 0})
          indices.push_back(static_cast<uint16_t>(base + i));
      } else {
        for (const int i : {0, 1, 2, 2, 3, 0})
          vertices.push_back(vertex(i));
      }
    }
    if (draw.indexed)
      rig.DrawIndexed(vertices, indices);
    else
      rig.Draw(Topology::TriangleList, vertices);
  };
  std::vector<std::vector<uint32_t>> pictures;
  for (int frame = 0; frame < (frames ? 3 : 1); ++frame) {
    rig.Clear(Rgba(20, 40, 60, 255));
    for (const SpriteRowsShape& s : kSpriteRowsShapes)
      drawSprites(s, kSpriteRowsPlaces, 0);
    const float guest[1][2] = {{30.25f, 21.5f}};
    drawSprites(kSpriteRowsShapes[0], guest, frame == 2 ? 0.5f : 0.0f);
    rig.context.FinishFrame(*rig.target);
    pictures.push_back(rig.Pixels());
  }
  if (rowsRedrawn)
    *rowsRedrawn = rig.context.RowsRedrawn();
  return pictures;
}

} // namespace

// Sprites of one shape one after the other, the later ones drawn from their
// corners by the rows' loop where they qualify: every pixel as the same
// polygons walked edge by edge, on one thread and three, and in a target
// keeping its frames that draws some rows again.
TEST(GfxRectangleWalk, SpritesOfOneShapeDrawAsTheirPolygonsWalkedEdgeByEdge)
{
  for (const SpriteRowsDraw& draw : kSpriteRowsDraws) {
    const std::string what = "filter " + std::to_string(static_cast<int>(draw.filter)) + " blend " +
                             std::to_string(static_cast<int>(draw.blend.destColor)) + " indexed " +
                             std::to_string(draw.indexed);
    for (const bool frames : {false, true}) {
      const auto edges = SpriteRowsRender(draw, RectWalkMode::WithDepth, 1, frames);
      for (const auto& picture : edges)
        EXPECT_NE(std::count(picture.begin(), picture.end(), Rgba(20, 40, 60, 255)), kRectWalkWidth * kRectWalkHeight);
      for (const unsigned threads : {1u, 3u}) {
        int rows = 0;
        const auto together = SpriteRowsRender(draw, RectWalkMode::Together, threads, frames, &rows);
        if (frames && threads == 1) {
          EXPECT_GT(rows, 0) << what;
          EXPECT_LT(rows, kRectWalkHeight) << what;
        }
        for (size_t f = 0; f < edges.size(); ++f)
          EXPECT_EQ(together[f], edges[f]) << what << ", " << threads << " threads, frame " << f
                                           << ": first difference at "
                                           << FirstDifference(together[f], edges[f], kRectWalkWidth);
      }
    }
  }
}
