#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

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
// positions, then across each edge of the target.
struct Place {
  float x, y;
};
const Place kPlaces[] = {{3, 2},       {11, 2},       {19.25f, 2.5f}, {27.5f, 3.75f}, {35.1f, 2.9f},
                         {43.3f, 2.3f}, {51.7f, 2.6f}, {59.5f, 2.5f}, {-2.5f, 4.5f}, {93.2f, 3.1f},
                         {70.6f, -3.4f}, {80.4f, 93.7f}};

struct ShapeDraw {
  Filter filter;
  bool blended;
  unsigned threads;
};

// Every case at every place, in one draw of the sprite program with each
// sprite's corners shared by its halves, or sprite by sprite through the
// general program with every triangle's corners given again.
std::vector<uint32_t> ShapeRender(const ShapeDraw& draw, bool general)
{
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, 40 + i * 5, i % 3 == 0 ? 255 : 60 + i * 11);
  Rig rig(kShapeSize, kShapeSize, draw.threads);
  RegisterVertexProgram({"GfxTest_GeneralSprite_VS", {{"POS", 0}, {"COL", 0}, {"UV", 0}}, 6, GeneralSpriteVS});
  rig.UsePrograms(general ? "GfxTest_GeneralSprite_VS" : "SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetDepth({false, false, Comparison::Always});
  rig.SetTexture(rig.MakeTexture(4, 4, texels));
  rig.SetSampler(draw.filter, AddressMode::Clamp, AddressMode::Clamp);
  rig.SetBlend(draw.blended ? BlendDesc{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                        BlendFactor::Zero, WriteAll}
                            : BlendDesc{});
  rig.Clear(Rgba(20, 40, 60, 255));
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
      for (const int i : {0, 1, 2, 2, 3, 0})
        indices.push_back(static_cast<uint16_t>(base + i));
    }
  }
  const auto vertexBytes = static_cast<uint32_t>(corners.size() * sizeof(Vertex));
  rig.context.SetVertexBuffer(rig.device.CreateBuffer({vertexBytes, Usage::Immutable, BindVertexBuffer}, corners.data()),
                              sizeof(Vertex), 0);
  const auto indexBytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
  rig.context.SetIndexBuffer(rig.device.CreateBuffer({indexBytes, Usage::Immutable, BindIndexBuffer}, indices.data()),
                             Format::R16_UINT, 0);
  rig.context.SetTopology(Topology::TriangleList);
  if (!general) {
    rig.context.DrawIndexed(static_cast<uint32_t>(indices.size()), 0, 0);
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

// Sprites of one shape drawn one after another in a batch come out as each
// drawn on its own through the general vertex shading and set-up: at whole
// and sub-pixel places, cut by every edge, mirrored, flipped, turned, tinted
// and translucent, point-sampled and linearly filtered, opaque and blended,
// on one thread and in row bands.
TEST(GfxSpriteShapes, BatchedSpritesDrawAsEachOnItsOwn)
{
  const ShapeDraw draws[] = {{Filter::Point, true, 1},  {Filter::Point, false, 1}, {Filter::Linear, true, 1},
                             {Filter::Linear, false, 1}, {Filter::Point, true, 3},  {Filter::Linear, true, 3}};
  for (const ShapeDraw& draw : draws) {
    const std::string what = "filter " + std::to_string(static_cast<int>(draw.filter)) + " blended " +
                             std::to_string(draw.blended) + " threads " + std::to_string(draw.threads);
    const auto general = ShapeRender(draw, true);
    const auto untouched = std::count(general.begin(), general.end(), Rgba(20, 40, 60, 255));
    EXPECT_GT(kShapeSize * kShapeSize - untouched, 1500) << what << ": too little drawn";
    const auto batched = ShapeRender(draw, false);
    EXPECT_EQ(batched, general) << what << ": first difference at " << FirstDifference(batched, general, kShapeSize);
  }
}
