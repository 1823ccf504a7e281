#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

constexpr int kPairWidth = 64, kPairHeight = 40;

struct PairCorner {
  float x, y, u, v;
};
struct PairQuad {
  const char* name;
  PairCorner corners[4]; // in drawing order
  uint8_t alpha;          // the vertices' alpha, 255 with white: untinted
};

// Upright quads at sub-pixel positions, one texel per pixel and scaled, cut
// by each edge of the target, mirrored, turned by 90° and translucent; a
// rotated and a sheared parallelogram; and quads whose halves share corners
// without making a parallelogram (a trapezoid, texture coordinates that do
// not mirror) or that have a corner on a pixel centre.
const PairQuad kPairQuads[] = {
    {"whole", {{2, 1, 0, 0}, {6, 1, 1, 0}, {6, 5, 1, 1}, {2, 5, 0, 1}}, 255},
    {"quarters", {{8.25f, 2.75f, 0, 0}, {12.25f, 2.75f, 1, 0}, {12.25f, 6.75f, 1, 1}, {8.25f, 6.75f, 0, 1}}, 255},
    {"sub-pixel scaled", {{14.6f, 1.3f, 0, 0}, {21.1f, 1.3f, 1, 0}, {21.1f, 9.9f, 1, 1}, {14.6f, 9.9f, 0, 1}}, 255},
    {"left edge", {{-2.7f, 11, 0, 0}, {3.3f, 11, 1, 0}, {3.3f, 17, 1, 1}, {-2.7f, 17, 0, 1}}, 255},
    {"top edge", {{24.2f, -3.6f, 0, 0}, {28.2f, -3.6f, 1, 0}, {28.2f, 2.4f, 1, 1}, {24.2f, 2.4f, 0, 1}}, 255},
    {"right edge", {{60.1f, 20.5f, 0, 0}, {68.1f, 20.5f, 2, 0}, {68.1f, 24.5f, 2, 1}, {60.1f, 24.5f, 0, 1}}, 255},
    {"bottom edge", {{40.9f, 37.3f, 0, 0}, {46.4f, 37.3f, 1, 0}, {46.4f, 43.3f, 1, 1}, {40.9f, 43.3f, 0, 1}}, 255},
    {"mirrored", {{30, 4, 1, 0}, {34, 4, 0, 0}, {34, 8, 0, 1}, {30, 8, 1, 1}}, 255},
    {"upside down", {{36.5f, 3.5f, 0, 1}, {40.5f, 3.5f, 1, 1}, {40.5f, 7.5f, 1, 0}, {36.5f, 7.5f, 0, 0}}, 255},
    {"turned 90", {{44.3f, 2.1f, 0, 1}, {50.3f, 2.1f, 0, 0}, {50.3f, 8.1f, 1, 0}, {44.3f, 8.1f, 1, 1}}, 255},
    {"translucent", {{52.4f, 1.6f, 0, 0}, {58.4f, 1.6f, 1, 0}, {58.4f, 7.6f, 1, 1}, {52.4f, 7.6f, 0, 1}}, 140},
    {"translucent turned", {{6.7f, 20.2f, 1, 0}, {12.7f, 20.2f, 1, 1}, {12.7f, 26.2f, 0, 1}, {6.7f, 26.2f, 0, 0}}, 90},
    {"rotated", {{20, 12, 0, 0}, {28, 16, 1, 0}, {24, 24, 1, 1}, {16, 20, 0, 1}}, 255},
    {"sheared", {{30.5f, 12.25f, 0, 0}, {38.5f, 12.25f, 1, 0}, {41.5f, 18.25f, 1, 1}, {33.5f, 18.25f, 0, 1}}, 200},
    {"trapezoid", {{44, 12, 0, 0}, {54, 12, 1, 0}, {52, 18, 1, 1}, {46, 18, 0, 1}}, 255},
    {"not mirrored", {{14, 28, 0, 0}, {20, 28, 1, 0}, {20, 34, 0.5f, 1}, {14, 34, 0, 1}}, 255},
    {"corner on a centre", {{24.5f, 28.5f, 0, 0}, {30.5f, 28.5f, 1, 0}, {30.5f, 34.5f, 1, 1}, {24.5f, 34.5f, 0, 1}}, 255},
};

struct PairDraw {
  Filter filter;
  bool blended;
  unsigned threads;
};
const PairDraw kPairDraws[] = {{Filter::Point, false, 1}, {Filter::Point, true, 1}, {Filter::Linear, true, 1},
                               {Filter::Linear, false, 1}, {Filter::Point, true, 3}, {Filter::Linear, true, 3}};
constexpr uint32_t kPairBackground = Rgba(20, 40, 60, 255);

std::string Describe(const PairDraw& draw)
{
  return "filter " + std::to_string(static_cast<int>(draw.filter)) + " blended " + std::to_string(draw.blended) +
         " threads " + std::to_string(draw.threads);
}

// The rig's programs, a 4 × 4 texture of opaque and translucent texels, the
// draw's sampling and blend, and the target cleared.
void SetUpPairRig(Rig& rig, const PairDraw& draw, const char* vertexProgram)
{
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, 40 + i * 5, i % 3 == 0 ? 255 : 60 + i * 11);
  rig.UsePrograms(vertexProgram, "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(4, 4, texels));
  rig.SetSampler(draw.filter, AddressMode::Clamp, AddressMode::Clamp);
  rig.SetBlend(draw.blended ? BlendDesc{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                        BlendFactor::Zero, WriteAll}
                            : BlendDesc{});
  rig.Clear(kPairBackground);
}

// The quads in one draw: with their corners shared through an index buffer
// (halves 0 1 2 and 2 3 0, or 0 1 2 and 0 2 3), or with each triangle's
// corners given again, which pairs them only by comparing the corners.
std::vector<uint32_t> PairRender(const PairDraw& draw, bool shared, bool otherDiagonal)
{
  Rig rig(kPairWidth, kPairHeight, draw.threads);
  SetUpPairRig(rig, draw, "SimpleGeometry_Tex_VS");
  const int halves[2][6] = {{0, 1, 2, 2, 3, 0}, {0, 1, 2, 0, 2, 3}};
  std::vector<Vertex> corners, repeated;
  std::vector<uint16_t> indices;
  // Twice over: enough triangles for a threaded draw to share out by rows.
  for (int round = 0; round < 2; ++round)
    for (const PairQuad& q : kPairQuads) {
      const bool white = q.alpha == 255;
      const auto base = static_cast<uint16_t>(corners.size());
      for (const PairCorner& c : q.corners)
        corners.push_back({c.x, c.y, 0, 255, static_cast<uint8_t>(white ? 255 : 210), 255, q.alpha, c.u, c.v});
      for (const int i : halves[otherDiagonal]) {
        indices.push_back(static_cast<uint16_t>(base + i));
        repeated.push_back(corners[base + static_cast<size_t>(i)]);
      }
    }
  if (shared)
    rig.DrawIndexed(corners, indices);
  else
    rig.Draw(Topology::TriangleList, repeated);
  return rig.Pixels();
}

constexpr int kShapeSize = 96;

// The sprite program's arithmetic under a program the context does not know:
// every vertex goes through the general shading.
void GeneralSpriteVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float v[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  MultiplyRowByMatrix(v, constants, 0, 0, out.position);
  out.varying[kVarR] = in.attr[1].r;
  out.varying[kVarG] = in.attr[1].g;
  out.varying[kVarB] = in.attr[1].b;
  out.varying[kVarA] = in.attr[1].a;
  out.varying[kVarU] = in.attr[2].r;
  out.varying[kVarV] = in.attr[2].g;
}

// A sprite of one size drawn at every place in turn. Cases of the same size
// follow each other, so that one's corners meet the last one's gradients:
// one only as wide, then the same shape mirrored, flipped, turned, tinted
// and translucent.
struct ShapeCase {
  const char* name;
  float width, height;
  float u0, v0, u1, v1;
  bool turned; // texture coordinates turned by 90°
  uint8_t green, alpha;
};
const ShapeCase kShapeCases[] = {
    {"one texel a pixel", 4, 4, 0, 0, 1, 1, false, 255, 255},
    {"taller", 4, 6.5f, 0, 0, 1, 1, false, 255, 255},
    {"mirrored", 4, 4, 1, 0, 0, 1, false, 255, 255},
    {"flipped", 4, 4, 0, 1, 1, 0, false, 255, 255},
    {"turned", 4, 4, 0, 0, 1, 1, true, 255, 255},
    {"tinted", 4, 4, 0, 0, 1, 1, false, 120, 255},
    {"translucent", 4, 4, 0, 0, 1, 1, false, 255, 140},
    {"scaled", 7.5f, 5.25f, 0, 0, 1, 1, false, 255, 255},
    {"scaled part", 7.5f, 5.25f, 0.25f, 0.5f, 0.75f, 1, false, 255, 200},
    {"wide", 70, 3, 0, 0, 1, 1, false, 255, 255},
};

// Where each case's sprites go (top-left corners): whole and sub-pixel
// positions, then across each edge of the target. One sprite's second half
// is the triangle of its last three corners, which overlaps the first half:
// placed like the sprite before it, it still draws as its own two triangles.
struct Place {
  float x, y;
  bool otherHalf = false;
};
const Place kPlaces[] = {{3, 2},        {11, 2},        {67.25f, 2.75f, true}, {19.25f, 2.5f}, {27.5f, 3.75f},
                         {35.1f, 2.9f}, {43.3f, 2.3f},  {51.7f, 2.6f},       {59.5f, 2.5f},  {-2.5f, 4.5f},
                         {93.2f, 3.1f}, {70.6f, -3.4f}, {80.4f, 93.7f}};

// Every case at every place, in one draw of the sprite program with each
// sprite's corners shared by its halves, or sprite by sprite through the
// general program with every triangle's corners given again.
std::vector<uint32_t> ShapeRender(const PairDraw& draw, bool general)
{
  Rig rig(kShapeSize, kShapeSize, draw.threads);
  RegisterVertexProgram({"GfxTest_GeneralSprite_VS", {{"POS", 0}, {"COL", 0}, {"UV", 0}}, 6, GeneralSpriteVS});
  SetUpPairRig(rig, draw, general ? "GfxTest_GeneralSprite_VS" : "SimpleGeometry_Tex_VS");
  rig.SetDepth({false, false, Comparison::Always});
  std::vector<Vertex> corners;
  std::vector<uint16_t> indices;
  for (size_t c = 0; c < std::size(kShapeCases); ++c) {
    const ShapeCase& s = kShapeCases[c];
    const float rowY = 10.0f * static_cast<float>(c);
    for (const Place& place : kPlaces) {
      const float x = place.x, y = place.y < 0 || place.y > 90 ? place.y : place.y + rowY;
      const float u[4] = {s.u0, s.u1, s.u1, s.u0}, v[4] = {s.v0, s.v0, s.v1, s.v1};
      const float px[4] = {x, x + s.width, x + s.width, x}, py[4] = {y, y, y + s.height, y + s.height};
      const auto base = static_cast<uint16_t>(corners.size());
      for (int k = 0; k < 4; ++k) {
        const int t = s.turned ? (k + 1) % 4 : k;
        corners.push_back({px[k], py[k], 0, 255, s.green, 255, s.alpha, u[t], v[t]});
      }
      const int halves[2][6] = {{0, 1, 2, 2, 3, 0}, {0, 1, 2, 2, 3, 1}};
      for (const int i : halves[place.otherHalf])
        indices.push_back(static_cast<uint16_t>(base + i));
    }
  }
  if (!general) {
    rig.DrawIndexed(corners, indices);
    return rig.Pixels();
  }
  // Each sprite set up afresh, its halves paired by comparing their corners.
  for (size_t first = 0; first < indices.size(); first += 6) {
    std::vector<Vertex> halves;
    for (size_t i = first; i < first + 6; ++i)
      halves.push_back(corners[indices[i]]);
    rig.Draw(Topology::TriangleList, halves);
  }
  return rig.Pixels();
}

} // namespace

// A sprite's halves sharing two vertex outputs pair without their corners
// being compared: each quad draws as the same quad whose corners are given
// again for its second half, opaque and blended, point-sampled and linearly
// filtered, on one thread and in row bands.
TEST(GfxSpritePairs, QuadsSharingCornersDrawAsWithTheirCornersRepeated)
{
  for (const PairDraw& draw : kPairDraws)
    for (const bool otherDiagonal : {false, true}) {
      const std::string what = Describe(draw) + " diagonal " + std::to_string(otherDiagonal);
      const auto repeated = PairRender(draw, false, otherDiagonal);
      const auto untouched = std::count(repeated.begin(), repeated.end(), kPairBackground);
      EXPECT_GT(kPairWidth * kPairHeight - untouched, 400) << what << ": too little drawn";
      const auto shared = PairRender(draw, true, otherDiagonal);
      EXPECT_EQ(shared, repeated) << what << ": first difference at "
                                  << FirstDifference(shared, repeated, kPairWidth);
    }
}

// Sprites of one shape drawn one after another in a batch come out as each
// drawn on its own through the general vertex shading and set-up: at whole
// and sub-pixel places, cut by every edge, mirrored, flipped, turned, tinted
// and translucent, point-sampled and linearly filtered, opaque and blended,
// on one thread and in row bands, and among them one whose halves share
// other corners.
TEST(GfxSpriteShapes, BatchedSpritesDrawAsEachOnItsOwn)
{
  for (const PairDraw& draw : kPairDraws) {
    const auto general = ShapeRender(draw, true);
    const auto untouched = std::count(general.begin(), general.end(), kPairBackground);
    EXPECT_GT(kShapeSize * kShapeSize - untouched, 1500) << Describe(draw) << ": too little drawn";
    const auto batched = ShapeRender(draw, false);
    EXPECT_EQ(batched, general) << Describe(draw) << ": first difference at "
                                << FirstDifference(batched, general, kShapeSize);
  }
}
