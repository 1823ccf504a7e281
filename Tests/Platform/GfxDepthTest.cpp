#include "Tests/Platform/GfxTestRig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace GfxTest;

namespace {

constexpr int kSpanWidth = 37, kRows = 3;

bool Passes(Comparison c, uint32_t z, uint32_t stored)
{
  switch (c) {
  case Comparison::Never: return false;
  case Comparison::Less: return z < stored;
  case Comparison::Equal: return z == stored;
  case Comparison::LessEqual: return z <= stored;
  case Comparison::Greater: return z > stored;
  case Comparison::NotEqual: return z != stored;
  case Comparison::GreaterEqual: return z >= stored;
  default: return true;
  }
}

// A quad over the whole target, its depth going from zLeft to zRight.
void DrawQuad(Rig& rig, float zLeft, float zRight, uint32_t rgba)
{
  const auto r = static_cast<uint8_t>(rgba), g = static_cast<uint8_t>(rgba >> 8), b = static_cast<uint8_t>(rgba >> 16);
  const float w = kSpanWidth, h = kRows;
  rig.Draw(Topology::TriangleStrip, {{0, 0, zLeft, r, g, b, 255, 0, 0},
                                     {w, 0, zRight, r, g, b, 255, 0, 0},
                                     {0, h, zLeft, r, g, b, 255, 0, 0},
                                     {w, h, zRight, r, g, b, 255, 0, 0}});
}

std::vector<uint32_t> Depths(const Rig& rig)
{
  std::vector<uint32_t> out(kSpanWidth * kRows);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = rig.depth->Texels()[i] & 0xFFFFFF;
  return out;
}

} // namespace

// Every comparison, with and without writing, for spans of one depth (2-D
// drawing) and of sloping depth, against stored depths below, equal to and
// above them.
TEST(GfxDepth, EveryComparisonFollowsItsRuleOnFlatAndSlopedSpans)
{
  struct Case {
    const char* name;
    float storedLeft, storedRight, drawnLeft, drawnRight;
  };
  const Case cases[] = {
      {"flat over sloped", 0.1f, 0.9f, 0.5f, 0.5f},
      {"flat over the same flat", 0.5f, 0.5f, 0.5f, 0.5f},
      {"sloped over flat", 0.5f, 0.5f, 0.05f, 0.95f},
      {"sloped over the same slope", 0.2f, 0.7f, 0.2f, 0.7f},
  };
  const Comparison comparisons[] = {Comparison::Never,    Comparison::Less,         Comparison::Equal,
                                    Comparison::LessEqual, Comparison::Greater,     Comparison::NotEqual,
                                    Comparison::GreaterEqual, Comparison::Always};
  for (const Case& c : cases) {
    Rig rig(kSpanWidth, kRows, 1);
    rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
    rig.SetBlend({});
    auto storeDepth = [&](float left, float right) {
      rig.context.ClearDepthStencil(*rig.depth, ClearDepth, 1.0f, 0);
      rig.SetDepth({true, true, Comparison::Always});
      DrawQuad(rig, left, right, kBlack);
      return Depths(rig);
    };
    const std::vector<uint32_t> drawn = storeDepth(c.drawnLeft, c.drawnRight);
    if (c.drawnLeft == c.drawnRight) { // one depth: its 24 bits rounded to nearest
      for (const uint32_t d : drawn)
        ASSERT_EQ(d, static_cast<uint32_t>(static_cast<double>(c.drawnLeft) * 16777215.0 + 0.5)) << c.name;
    }
    for (const Comparison comparison : comparisons)
      for (const bool write : {false, true}) {
        const std::vector<uint32_t> stored = storeDepth(c.storedLeft, c.storedRight);
        rig.Clear(kBlack);
        rig.SetDepth({true, write, comparison});
        DrawQuad(rig, c.drawnLeft, c.drawnRight, kWhite);
        const std::vector<uint32_t> after = Depths(rig);
        for (int i = 0; i < kSpanWidth * kRows; ++i) {
          const bool pass = Passes(comparison, drawn[i], stored[i]);
          const std::string where = std::string(c.name) + " comparison " + std::to_string(int(comparison)) +
                                    (write ? " written" : " kept") + " pixel " + std::to_string(i);
          ASSERT_EQ(rig.Pixel(i % kSpanWidth, i / kSpanWidth), pass ? kWhite : kBlack) << where;
          ASSERT_EQ(after[i], pass && write ? drawn[i] : stored[i]) << where;
        }
      }
  }
}

// Drawn over a depth buffer that still holds its clear and without writing
// it, each comparison keeps its rule, on one thread and on several: where the
// whole draw passes (so the test can go), where it just fails by a step or
// a rounding, and where a slope crosses the cleared depth. The buffer reads
// as cleared afterwards.
TEST(GfxDepth, ADrawOverAClearedDepthBufferItDoesNotWriteKeepsEveryComparisonsRule)
{
  struct Case {
    const char* name;
    float cleared, drawnLeft, drawnRight;
  };
  const Case cases[] = {
      {"flat in front", 1.0f, 0.0f, 0.0f},   {"flat on it", 0.5f, 0.5f, 0.5f},
      {"flat a step behind", 0.5f, 0.50000006f, 0.50000006f},
      {"flat behind", 0.25f, 0.75f, 0.75f},  {"sloped in front", 1.0f, 0.1f, 0.9f},
      {"sloped across it", 0.5f, 0.2f, 0.8f}, {"sloped up to it", 0.5f, 0.1f, 0.5f},
  };
  const Comparison comparisons[] = {Comparison::Never,    Comparison::Less,         Comparison::Equal,
                                    Comparison::LessEqual, Comparison::Greater,     Comparison::NotEqual,
                                    Comparison::GreaterEqual, Comparison::Always};
  for (const unsigned threads : {1u, 3u})
    for (const Case& c : cases) {
      Rig rig(kSpanWidth, kRows, threads);
      rig.UsePrograms("SimpleGeometry_Col_VS", "SimpleGeometry_Col_PS");
      rig.SetBlend({});
      // The depths the quad has, written once into a buffer of their own.
      rig.context.ClearDepthStencil(*rig.depth, ClearDepth, 1.0f, 0);
      rig.SetDepth({true, true, Comparison::Always});
      DrawQuad(rig, c.drawnLeft, c.drawnRight, kBlack);
      const std::vector<uint32_t> drawn = Depths(rig);
      const auto cleared = static_cast<uint32_t>(static_cast<double>(c.cleared) * 16777215.0 + 0.5);
      for (const Comparison comparison : comparisons) {
        rig.Clear(kBlack);
        rig.context.ClearDepthStencil(*rig.depth, ClearDepth | ClearStencil, c.cleared, 0);
        rig.SetDepth({true, false, comparison});
        DrawQuad(rig, c.drawnLeft, c.drawnRight, kWhite);
        const std::vector<uint32_t> after = Depths(rig);
        for (int i = 0; i < kSpanWidth * kRows; ++i) {
          const std::string where = std::string(c.name) + " comparison " + std::to_string(int(comparison)) + ", " +
                                    std::to_string(threads) + " threads, pixel " + std::to_string(i);
          ASSERT_EQ(rig.Pixel(i % kSpanWidth, i / kSpanWidth), Passes(comparison, drawn[i], cleared) ? kWhite : kBlack)
              << where;
          ASSERT_EQ(after[i], cleared) << where;
        }
      }
    }
}
