/*
 * Checks the linear filtering loops of the span kernel tables, the portable one and the AVX2 one
 * where it is available, against reference pixels. The first test draws single spans of many
 * scales and offsets with the white overwriting loop and compares each pixel with BilinearRule.
 * The second takes the point filter's loops as the reference where the weights are whole, in every
 * blend, then draws the same spans again as one batch. Both put 16.16 texel positions in elements
 * 4 (u) and 5 (v) of a span's start and step, and choose wrapping or clamping by the masks alone.
 */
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
  // A mask of size - 1 wraps and leaves the clamp nothing to do: texel -1 of 64 becomes 63. A mask
  // of ~0u keeps the texel, and the cast back to signed keeps it negative, so -1 clamps to 0 and
  // not to the far edge.
  auto index = [](int64_t texel, uint32_t mask, int size) {
    return std::clamp<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(texel) & mask), 0, size - 1);
  };
  // Texel centres lie at .5, so taking off half a texel makes the whole part the left or upper of
  // the two texels blended. The products are 64-bit so that no step can overflow them.
  const int64_t u = f.start[4] + int64_t{j} * f.step[4] - 0x8000, v = f.start[5] + int64_t{j} * f.step[5] - 0x8000;
  // The shift rounds down for negative positions too, matching the fraction masked out below:
  // -0.25 is texel -1 with fraction 0.75.
  const int64_t x = u >> 16, y = v >> 16;
  // Weights are rounded to 0..256, both ends included. For u = 3.3 the fixed value is 216268, less
  // 0x8000 is 183500: texel 2, fraction 52428, so texel 3 weighs 205 and texel 2 weighs 51.
  const int64_t wu = ((u & 0xFFFF) + 128) >> 8, wv = ((v & 0xFFFF) + 128) >> 8;
  uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    int64_t sum = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const uint32_t t = f.texels[index(y + dy, f.vMask, f.height) * f.width + index(x + dx, f.uMask, f.width)];
        // The four weight products add up to 65536, so the sum is the channel's value scaled by 16
        // bits.
        sum += int64_t((t >> (8 * c)) & 0xFF) * (dx ? wu : 256 - wu) * (dy ? wv : 256 - wv);
      }
    // Rounds to nearest once, after both directions are summed; rounding between them could give
    // other pixels. The sum is at most 255 * 65536, so a channel cannot spill into the next.
    out |= static_cast<uint32_t>((sum + 32768) >> 16) << (8 * c);
  }
  return out;
}

} // namespace

// Linear filtering on a texture wider than a span, where the loops may read
// neighbouring texels together or a whole row at once: magnified (far enough
// for a group of pixels to share two texel columns, too), unscaled (on a
// texel row or between two), minified (a little, up to twice and beyond)
// and mirrored rows, rows reaching the texture's edges, and slanted ones,
// clamped and wrapped, against the rule pixel by pixel.
TEST(GfxSpanKernels, LinearFilteringReadsWideTexturesByTheRule)
{
  // Both sizes must stay powers of two, since the wrapping masks are size - 1.
  constexpr int kWidth = 64, kHeight = 8;
  std::vector<uint32_t> texels(kWidth * kHeight);
  uint32_t seed = 9;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after a few steps, so the high half is folded into
    // them.
    t = seed ^ (seed >> 16);
  }
  struct Case {
    const char* name;
    double u, du, v, dv; // texel positions at the first pixel centre, steps per pixel
  };
  // A v ending in .5 lies on a texel row and gives the other row no weight. So do 4.499 and 4.501:
  // their weights for the lower row round to 256 and 0.
  const Case cases[] = {
      {"magnified", 3.3, 0.41, 2.7, 0},
      {"magnified a little", 10.1, 0.87, 5.5, 0},
      {"texel for pixel, between texels", 0.25, 1, 1.75, 0},
      {"minified", 1.6, 1.9, 3.2, 0},
      {"minified a little", 2.2, 1.01, 1.5, 0},
      {"minified by a third", 0.9, 1.333, 6.3, 0},
      {"minified twice less a little", 4.4, 1.99, 2.5, 0},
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
      {"texel for pixel, between texels on a texel row", 3.3, 1, 2.5, 0},
      {"texel for pixel, between texels a rounding above a texel row", 10.9, 1, 4.499, 0},
      {"texel for pixel, between texels a rounding below a texel row", 7.6, 1, 4.501, 0},
      {"texel for pixel, between texels on a row to the right edge", 20.7, 1, 7.5, 0},
      {"texel for pixel, between texels on a row across the left edge", -3.6, 1, 0.5, 0},
      {"texel for pixel, between texels and texel rows", 5.8, 1, 3.2, 0},
      {"texel for pixel, between texel rows across the bottom edge", 12.1, 1, 7.9, 0},
      {"texel for pixel, between texel rows to the right edge", 30.45, 1, 0.9, 0},
  };
  std::vector<std::pair<const char*, const SpanKernelTable*>> forms = {{"four lanes", &PortableSpanKernels()}};
  // The table pointer is null where these kernels cannot be used; the test then covers the
  // portable ones only.
  if (Avx2SpanKernels())
    forms.emplace_back("eight lanes", Avx2SpanKernels());
  const int linear = static_cast<int>(Filter::Linear), overwrite = static_cast<int>(FusedBlend::Overwrite);
  // Counts of 5 and 21 leave pixels over after groups of four or eight, while 8 fills its groups
  // exactly.
  for (const auto& [name, table] : forms)
    for (const Case& c : cases)
      for (const bool wrap : {false, true})
        for (const int count : {5, 8, 21, kSpanMax}) {
          FusedSpan f;
          uint32_t row[kSpanMax] = {};
          f.row = row;
          f.count = count;
          f.room = count;
          // The conversion cuts off what 16 bits cannot hold, which does no harm: the loop and the
          // rule both start from the cut value.
          f.start[4] = static_cast<int32_t>(c.u * 65536.0);
          f.step[4] = static_cast<int32_t>(c.du * 65536.0);
          f.start[5] = static_cast<int32_t>(c.v * 65536.0);
          f.step[5] = static_cast<int32_t>(c.dv * 65536.0);
          f.texels = texels.data();
          f.width = kWidth;
          f.height = kHeight;
          f.uMask = wrap ? kWidth - 1 : ~0u;
          f.vMask = wrap ? kHeight - 1 : ~0u;
          // Overwriting with no tint leaves the bare filtered texels in the row, which is what the
          // rule computes.
          table->texturedWhite[linear][overwrite](&f, 1);
          for (int j = 0; j < count; ++j)
            ASSERT_EQ(row[j], BilinearRule(f, j))
                << name << " " << c.name << (wrap ? " wrapped" : " clamped") << " count " << count << " pixel " << j;
        }
}

// Spans whose linear filtering reads every pixel's texel whole (weights of 0
// or 256 only: texel for texel at texel centres, whole texels a pixel, a
// rounding's width from a centre) draw the point-sampled pixels, in every
// blend, white and tinted; the spans just outside that do not, and still
// follow the rule. A batch mixing both draws as its spans one by one.
TEST(GfxSpanKernels, LinearSpansAtTexelCentresDrawThePointSampledPixels)
{
  constexpr int kWidth = 64, kHeight = 8;
  std::vector<uint32_t> texels(kWidth * kHeight);
  uint32_t seed = 21;
  for (auto& t : texels) {
    seed = seed * 1664525u + 1013904223u;
    t = seed ^ (seed >> 13);
  }
  struct Case {
    const char* name;
    int32_t u, du, v, dv; // 16-bit fixed point, as FusedSpan
    int count;
    bool whole; // the linear pixels are the point-sampled ones
  };
  // A pixel reads one texel whole while its offset from the centre stays within -128..127 in both
  // directions: 127 rounds to weight 0, 128 to weight 1. A step of kTexel + 6 drifts 120 over 21
  // pixels and stays inside; kTexel + 5 reaches 130 at pixel 26 and leaves.
  constexpr int32_t kCentre = 0x8000, kTexel = 0x10000;
  const Case cases[] = {
      {"texel for pixel at centres", 3 * kTexel + kCentre, kTexel, 2 * kTexel + kCentre, 0, kSpanMax, true},
      {"reaching the right edge", 40 * kTexel + kCentre, kTexel, 7 * kTexel + kCentre, 0, 30, true},
      {"across both edges", -5 * kTexel + kCentre, kTexel, -2 * kTexel + kCentre, 0, kSpanMax, true},
      {"mirrored", 60 * kTexel + kCentre, -kTexel, 5 * kTexel + kCentre, 0, kSpanMax, true},
      {"two texels a pixel", 1 * kTexel + kCentre, 2 * kTexel, 3 * kTexel + kCentre, 0, 40, true},
      {"diagonal", 2 * kTexel + kCentre, kTexel, kCentre, kTexel, 21, true},
      {"just past a centre", 3 * kTexel + kCentre + 127, kTexel, kCentre + 127, 0, kSpanMax, true},
      {"just before a centre", 3 * kTexel + kCentre - 128, kTexel, 4 * kTexel + kCentre - 128, 0, kSpanMax, true},
      {"drifting within a rounding", 3 * kTexel + kCentre - 128, kTexel + 4, 4 * kTexel + kCentre, 0, kSpanMax, true},
      {"drifting back within a rounding", 3 * kTexel + kCentre + 127, kTexel - 4, 4 * kTexel + kCentre, 0, kSpanMax,
       true},
      {"a short span drifting", 3 * kTexel + kCentre, kTexel + 6, 4 * kTexel + kCentre, 0, 21, true},
      {"u a rounding past a centre", 3 * kTexel + kCentre + 128, kTexel, 2 * kTexel + kCentre, 0, kSpanMax, false},
      {"v a rounding before a centre", 3 * kTexel + kCentre, kTexel, 2 * kTexel + kCentre - 129, 0, kSpanMax, false},
      {"drifting out of a rounding", 3 * kTexel + kCentre, kTexel + 5, 4 * kTexel + kCentre, 0, kSpanMax, false},
      {"drifting out backwards", 3 * kTexel + kCentre, kTexel - 3, 4 * kTexel + kCentre, 0, kSpanMax, false},
      {"between texels", 3 * kTexel, kTexel, 2 * kTexel + kCentre, 0, kSpanMax, false},
      {"magnified from a centre", 3 * kTexel + kCentre, kTexel / 2, 2 * kTexel + kCentre, 0, kSpanMax, false},
      {"slanted from a centre", 3 * kTexel + kCentre, kTexel, 2 * kTexel + kCentre, kTexel / 8, 40, false},
  };
  std::vector<std::pair<const char*, const SpanKernelTable*>> forms = {{"four lanes", &PortableSpanKernels()}};
  if (Avx2SpanKernels())
    forms.emplace_back("eight lanes", Avx2SpanKernels());
  const int point = static_cast<int>(Filter::Point), linear = static_cast<int>(Filter::Linear);
  // Blends read what is already in the row, so each drawing of a span must start from the same
  // pixels; these depend on the index only.
  auto destination = [](int i) { return 0x9D3B6A21u * static_cast<uint32_t>(i + 1); };
  for (const auto& [name, table] : forms)
    for (const bool wrap : {false, true})
      for (const bool tinted : {false, true})
        for (int blend = 0; blend < kFusedBlendCount; ++blend) {
          const auto& loops = tinted ? table->texturedTinted : table->texturedWhite;
          std::vector<FusedSpan> batch;
          std::vector<std::vector<uint32_t>> batchRows, singleRows;
          for (const Case& c : cases) {
            const std::string what = std::string(name) + " " + c.name + (wrap ? " wrapped" : " clamped") +
                                     (tinted ? " tinted" : " white") + " blend " + std::to_string(blend);
            FusedSpan f;
            f.count = c.count;
            f.room = c.count;
            const int32_t colour[4] = {200 << 16, 90 << 16, 255 << 16, 170 << 16};
            std::copy(colour, colour + 4, f.start);
            f.start[4] = c.u;
            f.step[4] = c.du;
            f.start[5] = c.v;
            f.step[5] = c.dv;
            f.texels = texels.data();
            f.width = kWidth;
            f.height = kHeight;
            f.uMask = wrap ? kWidth - 1 : ~0u;
            f.vMask = wrap ? kHeight - 1 : ~0u;
            std::vector<uint32_t> filtered(c.count), sampled(c.count);
            for (int j = 0; j < c.count; ++j)
              filtered[j] = sampled[j] = destination(j);
            f.row = filtered.data();
            loops[linear][blend](&f, 1);
            f.row = sampled.data();
            loops[point][blend](&f, 1);
            // Spans outside the limits need to differ in one pixel only, and are held to it just
            // when overwriting in white, as a blend or tint may round so small a difference away.
            if (c.whole) {
              EXPECT_EQ(filtered, sampled) << what;
            } else if (!tinted && blend == static_cast<int>(FusedBlend::Overwrite)) {
              EXPECT_NE(filtered, sampled) << what;
            }
            if (!tinted && blend == static_cast<int>(FusedBlend::Overwrite)) {
              for (int j = 0; j < c.count; ++j)
                ASSERT_EQ(filtered[j], BilinearRule(f, j)) << what << " pixel " << j;
            }
            singleRows.push_back(filtered);
            batchRows.emplace_back(c.count);
            for (int j = 0; j < c.count; ++j)
              batchRows.back()[j] = destination(j);
            // The copy's row still points at this pass's sampled pixels, which are gone once the
            // pass ends.
            batch.push_back(f);
          }
          // Rows are set only now that batchRows has stopped growing, and before the batch is
          // drawn.
          for (size_t k = 0; k < batch.size(); ++k)
            batch[k].row = batchRows[k].data();
          // Spans that read whole texels and spans that do not share this call, so a choice made
          // for one span must not carry over to its neighbours.
          loops[linear][blend](batch.data(), static_cast<int>(batch.size()));
          EXPECT_EQ(batchRows, singleRows)
              << name << (wrap ? " wrapped" : " clamped") << (tinted ? " tinted" : " white") << " blend " << blend
              << " as a batch";
        }
}
