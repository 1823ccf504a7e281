#include "Platform/Gfx/SpanKernelTable.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using namespace Platform::Gfx;

namespace {

// The linear filtering rule of FusedSpan for pixel j, in scalars.
uint32_t BilinearRule(const FusedSpan& f, int j)
{
  auto index = [](int64_t texel, uint32_t mask, int size) {
    return std::clamp<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(texel) & mask), 0, size - 1);
  };
  const int64_t u = f.start[4] + int64_t{j} * f.step[4] - 0x8000, v = f.start[5] + int64_t{j} * f.step[5] - 0x8000;
  const int64_t x = u >> 16, y = v >> 16;
  const int64_t wu = ((u & 0xFFFF) + 128) >> 8, wv = ((v & 0xFFFF) + 128) >> 8;
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    int64_t sum = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const uint32_t t = f.texels[index(y + dy, f.vMask, f.height) * f.width + index(x + dx, f.uMask, f.width)];
        sum += int64_t((t >> (8 * c)) & 0xFF) * (dx ? wu : 256 - wu) * (dy ? wv : 256 - wv);
      }
    out |= static_cast<uint32_t>((sum + 32768) >> 16) << (8 * c);
  }
  return out;
}

} // namespace

// Linear filtering on a texture wider than a span, where the loops may read
// neighbouring texels together or a whole row at once: magnified (far enough
// for a group of pixels to share two texel columns, too), unscaled,
// minified and mirrored rows, rows reaching the texture's right edge, and
// slanted ones, clamped and wrapped, against the rule pixel by pixel.
TEST(GfxSpanKernels, LinearFilteringReadsWideTexturesByTheRule)
{
  constexpr int kWidth = 64, kHeight = 8;
  std::vector<uint32_t> texels(kWidth * kHeight);
  uint32_t seed = 9;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 16);
  }
  struct Case {
    const char* name;
    double u, du, v, dv; // texel positions at the first pixel centre, steps per pixel
  };
  const Case cases[] = {
      {"magnified", 3.3, 0.41, 2.7, 0},
      {"magnified a little", 10.1, 0.87, 5.5, 0},
      {"texel for pixel, between texels", 0.25, 1, 1.75, 0},
      {"minified", 1.6, 1.9, 3.2, 0},
      {"mirrored", 60.2, -0.55, 4.4, 0},
      {"to the right edge", 40.3, 0.45, 6.1, 0},
      {"past the right edge", 50.6, 0.7, 7.6, 0},
      {"slanted", 5.2, 0.5, 0.3, 0.11},
      {"across the left edge", -4.5, 0.3, 2.5, 0},
      {"magnified many times", 3.3, 0.05, 2.7, 0},
      {"magnified just enough for two columns a group", 20.2, 0.14, 4.1, 0},
      {"magnified to the right edge", 61.2, 0.09, 6.6, 0},
      {"magnified across the left edge", -1.4, 0.04, 1.2, 0},
      {"magnified across the bottom edge", 9.9, 0.03, 7.9, 0},
  };
  std::vector<std::pair<const char*, const SpanKernelTable*>> forms = {{"four lanes", &PortableSpanKernels()}};
  if (Avx2SpanKernels())
    forms.emplace_back("eight lanes", Avx2SpanKernels());
  const int linear = static_cast<int>(Filter::Linear), overwrite = static_cast<int>(FusedBlend::Overwrite);
  for (const auto& [name, table] : forms)
    for (const Case& c : cases)
      for (const bool wrap : {false, true})
        for (const int count : {5, 8, 21, kSpanMax}) {
          FusedSpan f;
          uint32_t row[kSpanMax] = {};
          f.row = row;
          f.count = count;
          f.room = count;
          f.start[4] = static_cast<int32_t>(c.u * 65536.0);
          f.step[4] = static_cast<int32_t>(c.du * 65536.0);
          f.start[5] = static_cast<int32_t>(c.v * 65536.0);
          f.step[5] = static_cast<int32_t>(c.dv * 65536.0);
          f.texels = texels.data();
          f.width = kWidth;
          f.height = kHeight;
          f.uMask = wrap ? kWidth - 1 : ~0u;
          f.vMask = wrap ? kHeight - 1 : ~0u;
          table->texturedWhite[linear][overwrite](&f, 1);
          for (int j = 0; j < count; ++j)
            ASSERT_EQ(row[j], BilinearRule(f, j))
                << name << " " << c.name << (wrap ? " wrapped" : " clamped") << " count " << count << " pixel " << j;
        }
}
