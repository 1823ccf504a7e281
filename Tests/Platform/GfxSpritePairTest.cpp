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

// The quads in one draw: with their corners shared through an index buffer
// (halves 0 1 2 and 2 3 0, or 0 1 2 and 0 2 3), or with each triangle's
// corners given again, which pairs them only by comparing the corners.
std::vector<uint32_t> PairRender(const PairDraw& draw, bool shared, bool otherDiagonal)
{
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i)
    texels[i] = Rgba(i * 16, 255 - i * 8, 40 + i * 5, i % 3 == 0 ? 255 : 60 + i * 11);
  Rig rig(kPairWidth, kPairHeight, draw.threads);
  rig.UsePrograms("SimpleGeometry_Tex_VS", "SimpleGeometry_Tex_PS");
  rig.SetTexture(rig.MakeTexture(4, 4, texels));
  rig.SetSampler(draw.filter, AddressMode::Clamp, AddressMode::Clamp);
  rig.SetBlend(draw.blended ? BlendDesc{true, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One,
                                        BlendFactor::Zero, WriteAll}
                            : BlendDesc{});
  rig.Clear(Rgba(20, 40, 60, 255));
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
  if (shared) {
    const auto vertexBytes = static_cast<uint32_t>(corners.size() * sizeof(Vertex));
    rig.context.SetVertexBuffer(rig.device.CreateBuffer({vertexBytes, Usage::Immutable, BindVertexBuffer}, corners.data()),
                                sizeof(Vertex), 0);
    const auto indexBytes = static_cast<uint32_t>(indices.size() * sizeof(uint16_t));
    rig.context.SetIndexBuffer(rig.device.CreateBuffer({indexBytes, Usage::Immutable, BindIndexBuffer}, indices.data()),
                               Format::R16_UINT, 0);
    rig.context.SetTopology(Topology::TriangleList);
    rig.context.DrawIndexed(static_cast<uint32_t>(indices.size()), 0, 0);
  } else {
    rig.Draw(Topology::TriangleList, repeated);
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
  const PairDraw draws[] = {{Filter::Point, false, 1}, {Filter::Point, true, 1}, {Filter::Linear, true, 1},
                            {Filter::Linear, false, 1}, {Filter::Point, true, 3}, {Filter::Linear, true, 3}};
  for (const PairDraw& draw : draws)
    for (const bool otherDiagonal : {false, true}) {
      const std::string what = "filter " + std::to_string(static_cast<int>(draw.filter)) + " blended " +
                               std::to_string(draw.blended) + " threads " + std::to_string(draw.threads) +
                               " diagonal " + std::to_string(otherDiagonal);
      const auto repeated = PairRender(draw, false, otherDiagonal);
      const auto untouched = std::count(repeated.begin(), repeated.end(), Rgba(20, 40, 60, 255));
      EXPECT_GT(kPairWidth * kPairHeight - untouched, 400) << what << ": too little drawn";
      const auto shared = PairRender(draw, true, otherDiagonal);
      EXPECT_EQ(shared, repeated) << what << ": first difference at "
                                  << FirstDifference(shared, repeated, kPairWidth);
    }
}
