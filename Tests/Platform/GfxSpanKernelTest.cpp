#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"
#include "Tests/Platform/GfxTestRig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace Platform::Gfx;
using GfxTest::RoundDiv255;

namespace {

struct Random {
  uint32_t seed = 99;
  uint32_t Next()
  {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 4;
  }
  // Mostly in [-0.25, 1.25], now and then NaN, infinite or huge.
  float Value()
  {
    switch (Next() % 40) {
    case 0: return std::numeric_limits<float>::quiet_NaN();
    case 1: return std::numeric_limits<float>::infinity();
    case 2: return -3e9f;
    default: return static_cast<float>(Next() % 1500) / 1000.0f - 0.25f;
    }
  }
};

bool SameBits(const ColorSpan& a, const ColorSpan& b, int count)
{
  for (int i = 0; i < count; ++i)
    if (std::memcmp(&a.r[i], &b.r[i], 4) || std::memcmp(&a.g[i], &b.g[i], 4) || std::memcmp(&a.b[i], &b.b[i], 4) ||
        std::memcmp(&a.a[i], &b.a[i], 4))
      return false;
  return true;
}

} // namespace

// The eight-lane loops must give the four-lane ones' results to the bit.
TEST(GfxSpanKernels, BothFormsAgree)
{
  const SpanKernelTable* wide = Avx2SpanKernels();
  if (!wide)
    GTEST_SKIP() << "no AVX2 on this processor";
  const SpanKernelTable& narrow = PortableSpanKernels();
  Random random;
  for (int round = 0; round < 200; ++round) {
    const int count = 1 + static_cast<int>(random.Next() % kSpanMax);
    ColorSpan src{};
    uint8_t alive[kSpanMax] = {};
    uint32_t row[kSpanMax + 1];
    for (int i = 0; i < kSpanMax; ++i) {
      src.r[i] = random.Value();
      src.g[i] = random.Value();
      src.b[i] = random.Value();
      src.a[i] = random.Value();
      alive[i] = random.Next() % 5 != 0;
      row[i] = random.Next() * 2654435761u;
    }
    row[count] = 0xDEADBEEF; // must stay untouched
    const Float4 factor{0.25f, 0.5f, 0.75f, 0.3f};
    const uint32_t keep = (round % 3 == 0) ? 0xFF000000u : 0;
    for (int k = 0; k <= kFixedBlendCount; ++k) {
      uint32_t a[kSpanMax + 1], b[kSpanMax + 1];
      std::memcpy(a, row, sizeof(row));
      std::memcpy(b, row, sizeof(row));
      const BlendSpanFn fa = k < kFixedBlendCount ? narrow.blend[k] : narrow.overwrite;
      const BlendSpanFn fb = k < kFixedBlendCount ? wide->blend[k] : wide->overwrite;
      fa(alive, src, a, count, factor, keep);
      fb(alive, src, b, count, factor, keep);
      ASSERT_EQ(std::memcmp(a, b, sizeof(a)), 0) << "blend " << k << " count " << count;
      ASSERT_EQ(a[count], 0xDEADBEEFu);
    }
  }

  Device device;
  for (const auto& [w, h] : {std::pair{8, 4}, std::pair{5, 3}}) {
    std::vector<uint32_t> texels(static_cast<size_t>(w * h));
    for (auto& t : texels)
      t = random.Next() * 2654435761u;
    TextureDesc desc;
    desc.width = w;
    desc.height = h;
    const SubresourceData data{texels.data(), static_cast<uint32_t>(w * 4)};
    auto texture = device.CreateTexture(desc, &data);
    float u[kSpanMax], v[kSpanMax];
    for (int i = 0; i < kSpanMax; ++i) {
      u[i] = random.Value() * 4.0f - 1.0f;
      v[i] = random.Value() * 4.0f - 1.0f;
    }
    for (int au = 0; au < 3; ++au)
      for (int av = 0; av < 3; ++av)
        for (const bool linear : {false, true}) {
          ColorSpan a{}, b{};
          (linear ? narrow.linear : narrow.point)[au][av](*texture, 0, u, v, kSpanMax, a);
          (linear ? wide->linear : wide->point)[au][av](*texture, 0, u, v, kSpanMax, b);
          EXPECT_TRUE(SameBits(a, b, kSpanMax)) << w << "x" << h << " address " << au << "," << av << " linear " << linear;
        }
  }
}

namespace {

int64_t FloorShift16(int64_t v)
{
  return v >= 0 ? v / 65536 : -((-v + 65535) / 65536);
}

// The rule written out pixel by pixel, as SpanKernelTable.h states it.
// The texel a fused span reads at pixel j, point sampled or linearly filtered.
uint32_t FusedTexel(const FusedSpan& f, bool linear, int j)
{
  auto index = [](int64_t texel, uint32_t mask, int size) {
    return std::clamp<int32_t>(static_cast<int32_t>(texel) & static_cast<int32_t>(mask), 0, size - 1);
  };
  const int64_t u = f.start[4] + int64_t{j} * f.step[4], v = f.start[5] + int64_t{j} * f.step[5];
  if (!linear)
    return f.texels[index(FloorShift16(v), f.vMask, f.height) * f.width + index(FloorShift16(u), f.uMask, f.width)];
  const int64_t iu = FloorShift16(u - 32768), iv = FloorShift16(v - 32768);
  const int64_t wu = ((u - 32768 - iu * 65536) + 128) / 256, wv = ((v - 32768 - iv * 65536) + 128) / 256;
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    int64_t sum = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const uint32_t t = f.texels[index(iv + dy, f.vMask, f.height) * f.width + index(iu + dx, f.uMask, f.width)];
        sum += GfxTest::Channel(t, k) * (dx ? wu : 256 - wu) * (dy ? wv : 256 - wv);
      }
    out |= static_cast<uint32_t>((sum + 32768) / 65536) << (8 * k);
  }
  return out;
}

uint32_t FusedReference(const FusedSpan& f, bool textured, bool tinted, bool linear, FusedBlend blend, int j,
                        uint32_t d)
{
  uint32_t c[4];
  for (int k = 0; k < 4; ++k)
    c[k] = static_cast<uint32_t>(std::clamp<int64_t>(FloorShift16(f.start[k] + int64_t{j} * f.step[k] + 32768), 0, 255));
  uint32_t s[4];
  if (textured) {
    const uint32_t t = FusedTexel(f, linear, j);
    for (int k = 0; k < 4; ++k)
      s[k] = tinted ? RoundDiv255(GfxTest::Channel(t, k) * c[k]) : GfxTest::Channel(t, k);
  } else {
    std::copy(c, c + 4, s);
  }
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t dk = GfxTest::Channel(d, k), sa = s[3];
    uint32_t v = 0;
    switch (blend) {
    case FusedBlend::Overwrite: v = s[k]; break;
    case FusedBlend::Alpha: v = k == 3 ? sa : RoundDiv255(s[k] * sa + dk * (255 - sa)); break;
    case FusedBlend::Additive: v = k == 3 ? sa : std::min<uint32_t>(255, dk + RoundDiv255(s[k] * sa)); break;
    case FusedBlend::Premultiplied: v = std::min<uint32_t>(255, s[k] + RoundDiv255(dk * (255 - sa))); break;
    }
    out |= v << (8 * k);
  }
  return (out & ~f.keep) | (d & f.keep);
}

std::vector<std::pair<const char*, const SpanKernelTable*>> SpanKernelForms()
{
  std::vector<std::pair<const char*, const SpanKernelTable*>> forms = {{"four lanes", &PortableSpanKernels()}};
  if (Avx2SpanKernels())
    forms.emplace_back("eight lanes", Avx2SpanKernels());
  return forms;
}

// 8 × 16 texels: random ones, or a sprite's (rows wholly opaque, rows wholly
// clear, rows mixed), whose whole groups take the loops' shortcuts.
std::vector<uint32_t> KernelTexels(Random& random, bool sprite)
{
  std::vector<uint32_t> texels(8 * 16);
  for (size_t i = 0; i < texels.size(); ++i) {
    texels[i] = random.Next() * 2654435761u;
    const size_t y = i / 8;
    if (sprite && y < 6)
      texels[i] |= 0xFF000000u;
    else if (sprite && y < 11)
      texels[i] &= 0x00FFFFFFu;
  }
  return texels;
}

// The loop of a variant: colour only, then white and tinted with point
// sampling, then with linear filtering.
FusedSpanFn FusedLoop(const SpanKernelTable& table, int variant, int blend)
{
  const int filter = static_cast<int>(variant > 2 ? Filter::Linear : Filter::Point);
  return (variant == 0       ? table.colorOnly
          : variant % 2 == 1 ? table.texturedWhite[filter]
                             : table.texturedTinted[filter])[blend];
}

} // namespace

// Each form of each fused loop against the rule pixel by pixel: colour and
// coordinate steps, flat colours, point sampling and linear filtering, clamping and
// wrapping, the write mask, dead pixels, spans ending inside a target row or
// at its end (nothing past the span changes), random and sprite-like texels.
TEST(GfxSpanKernels, FusedLoopsFollowTheirIntegerRule)
{
  const auto forms = SpanKernelForms();
  Random random;
  const std::vector<uint32_t> randomTexels = KernelTexels(random, false), spriteTexels = KernelTexels(random, true);
  for (const auto& [name, table] : forms)
    for (int round = 0; round < 300; ++round) {
      FusedSpan f;
      f.count = 1 + static_cast<int>(random.Next() % kSpanMax);
      const int room = f.count + (round % 2 ? 0 : static_cast<int>(random.Next() % 12));
      uint32_t row[kSpanMax + 16];
      for (auto& p : row)
        p = random.Next() * 2654435761u;
      uint8_t alive[kSpanMax];
      for (auto& a : alive)
        a = random.Next() % 4 != 0;
      f.alive = round % 3 == 0 ? alive : nullptr;
      f.keep = round % 5 == 0 ? 0xFF00FF00u : 0;
      const bool flat = round % 4 == 3; // one colour along the span
      for (int k = 0; k < 4; ++k) { // colours straying a little outside [0, 255]
        f.start[k] = static_cast<int32_t>(random.Next() % (270 << 16)) - (5 << 16);
        f.step[k] = flat ? 0 : static_cast<int32_t>(random.Next() % (16 << 16)) - (8 << 16);
      }
      if (flat && round / 4 % 5 < 4) // opaque, clear, past either end, else as drawn
        f.start[3] = std::array{255 << 16, 0, 300 << 16, -(3 << 16)}[round / 4 % 5];
      f.texels = round % 5 == 2 || round % 5 == 4 ? spriteTexels.data() : randomTexels.data();
      f.width = round % 4 == 0 ? 5 : 8;
      f.height = 16;
      f.uMask = round % 4 == 1 ? 7u : ~0u;
      f.vMask = round % 7 == 1 ? 15u : ~0u;
      const bool unscaled = round % 3 == 1; // texel rows read straight through
      f.start[4] = static_cast<int32_t>(random.Next() % (24 << 16)) - (8 << 16);
      f.step[4] = unscaled ? 65536 : static_cast<int32_t>(random.Next() % (4 << 16)) - (2 << 16);
      f.start[5] = static_cast<int32_t>(random.Next() % (40 << 16)) - (12 << 16);
      f.step[5] = unscaled ? 0 : static_cast<int32_t>(random.Next() % (1 << 16)) - (1 << 15);
      if (unscaled && round % 6 == 4) { // wide rows, mostly at a texel row's centre give or take a rounding
        f.texels = randomTexels.data();
        f.width = 32;
        f.height = 4;
        f.uMask = round % 12 == 4 ? 31u : ~0u;
        if (round % 18 != 16)
          f.start[5] = (f.start[5] & ~0xFFFF) + 0x8000 + (f.start[5] & 0xFF) - 127;
      }
      for (int blend = 0; blend < kFusedBlendCount; ++blend)
        for (int variant = 0; variant < 5; ++variant) { // colour, then white and tinted point, then linear
          const bool textured = variant > 0, tinted = variant % 2 == 0, linear = variant > 2;
          const FusedSpanFn fn = FusedLoop(*table, variant, blend);
          uint32_t out[kSpanMax + 16];
          std::memcpy(out, row, sizeof(row));
          f.row = out;
          f.room = room;
          fn(&f, 1);
          for (int j = 0; j < kSpanMax + 16; ++j) {
            const bool drawn = j < f.count && (!f.alive || alive[j]);
            const uint32_t expected =
                drawn ? FusedReference(f, textured, tinted, linear, static_cast<FusedBlend>(blend), j, row[j])
                      : row[j];
            ASSERT_EQ(out[j], expected) << name << " round " << round << " blend " << blend << " variant "
                                        << variant << " pixel " << j;
          }
        }
    }
}

// A batch of spans on their own rows, as the rasterizer hands over a
// polygon's rows, comes out as the same spans drawn one call each.
TEST(GfxSpanKernels, FusedLoopsDrawABatchAsTheirSpansOneByOne)
{
  Random random;
  const std::vector<uint32_t> texels = KernelTexels(random, true);
  constexpr int kWidth = kSpanMax + 8, kRows = 6;
  for (const auto& [name, table] : SpanKernelForms())
    for (int blend = 0; blend < kFusedBlendCount; ++blend)
      for (int variant = 0; variant < 5; ++variant) {
        std::vector<uint32_t> batched(kWidth * kRows);
        for (auto& p : batched)
          p = random.Next() * 2654435761u;
        std::vector<uint32_t> single = batched;
        FusedSpan spans[kRows];
        int column[kRows];
        for (int r = 0; r < kRows; ++r) {
          FusedSpan& f = spans[r];
          column[r] = static_cast<int>(random.Next() % 8);
          f.count = 1 + static_cast<int>(random.Next() % kSpanMax);
          f.room = kWidth - column[r];
          for (int k = 0; k < 4; ++k) {
            f.start[k] = static_cast<int32_t>(random.Next() % (256 << 16));
            f.step[k] = static_cast<int32_t>(random.Next() % (2 << 16)) - (1 << 16);
          }
          f.texels = texels.data();
          f.width = 8;
          f.height = 16;
          const bool unscaled = r % 2 == 0; // read straight from a texel row
          f.start[4] = static_cast<int32_t>(random.Next() % (8 << 16));
          f.step[4] = unscaled ? 65536 : static_cast<int32_t>(random.Next() % (2 << 16));
          f.start[5] = static_cast<int32_t>(random.Next() % (16 << 16));
          f.step[5] = unscaled ? 0 : static_cast<int32_t>(random.Next() % (1 << 14));
        }
        const FusedSpanFn fn = FusedLoop(*table, variant, blend);
        for (int r = 0; r < kRows; ++r) {
          spans[r].row = single.data() + r * kWidth + column[r];
          fn(&spans[r], 1);
          spans[r].row = batched.data() + r * kWidth + column[r];
        }
        fn(spans, kRows);
        EXPECT_EQ(batched, single) << name << " blend " << blend << " variant " << variant;
      }
}

// The rows' loop draws each of its rows as the untinted point-sampled loop
// draws that row's span: stepping down and up the texture and wrapping or
// clamping past it, rows ending inside the target row or at its end, groups
// whole and partial, texels opaque, clear and translucent, in every blend.
TEST(GfxSpanKernels, RowsDrawAsTheirSpansOneByOne)
{
  Random random;
  // 24 × 16 texels: sprite-like rows, and every fourth row random.
  std::vector<uint32_t> texels(24 * 16);
  for (size_t i = 0; i < texels.size(); ++i) {
    texels[i] = random.Next() * 2654435761u;
    const size_t x = i % 24, y = i / 24;
    if (y % 4 != 3 && (x < 8 || x >= 20))
      texels[i] &= 0x00FFFFFFu;
    else if (y % 4 != 3 && x < 16)
      texels[i] |= 0xFF000000u;
  }
  constexpr int kWidth = 40, kHeight = 24;
  const int32_t steps[] = {65536, -65536, 32768, 0, 3 * 65536};
  int drawn = 0;
  for (const auto& [name, table] : SpanKernelForms())
    for (int blend = 0; blend < kFusedBlendCount; ++blend)
      for (int round = 0; round < 60; ++round) {
        FusedRows rows;
        FusedSpan& f = rows.span;
        f.texels = texels.data();
        f.width = 24;
        f.height = 16;
        f.vMask = round % 3 == 0 ? 15u : ~0u;
        f.step[4] = 65536;
        const int first = static_cast<int>(random.Next() % 24);
        f.count = 1 + static_cast<int>(random.Next() % 30);
        f.start[4] = (first << 16) + static_cast<int32_t>(random.Next() % 65536);
        f.start[5] = static_cast<int32_t>(random.Next() % (20 << 16)) - (2 << 16);
        rows.vStep = steps[round % 5];
        rows.rows = 1 + static_cast<int>(random.Next() % kHeight);
        rows.pitch = kWidth;
        const int column = round % 4 == 0 ? kWidth - f.count : static_cast<int>(random.Next() % (kWidth - f.count + 1));
        f.room = kWidth - column;
        if (!ReadsTexelRows(f))
          continue;
        ++drawn;
        std::vector<uint32_t> together(kWidth * kHeight);
        for (auto& p : together)
          p = random.Next() * 2654435761u;
        std::vector<uint32_t> apart = together;
        f.row = together.data() + column;
        table->texelRows[blend](&rows, 1);
        for (int r = 0; r < rows.rows; ++r) {
          FusedSpan span = f;
          span.row = apart.data() + r * kWidth + column;
          span.start[5] = static_cast<int32_t>(static_cast<uint32_t>(f.start[5]) +
                                               static_cast<uint32_t>(r) * static_cast<uint32_t>(rows.vStep));
          table->texturedWhite[static_cast<int>(Filter::Point)][blend](&span, 1);
        }
        ASSERT_EQ(together, apart) << name << " blend " << blend << " round " << round;
      }
  EXPECT_GT(drawn, 200);
}

// A wide quad magnified from a small texture, as the rasterizer hands it
// over: each row in spans side by side, rows reading the same texel rows
// (and others that do not), in one batch with a second texture's rows and a
// wrapped one's between; every pixel follows the rule, in every blend, white
// and tinted, with texels opaque, clear and translucent.
TEST(GfxSpanKernels, MagnifiedRowsInOneBatchFollowTheRule)
{
  Random random;
  std::vector<uint32_t> first = KernelTexels(random, true), second = KernelTexels(random, false);
  for (size_t i = 0; i < second.size(); i += 3)
    second[i] = (second[i] & 0x00FFFFFFu) | 0x7F000000u;
  constexpr int kSpans = 8, kWidth = kSpans * kSpanMax, kRows = 9;
  struct Row {
    const std::vector<uint32_t>* texels;
    double u, du, v; // texel positions at the row's first pixel centre, u's step per pixel
    bool wrap;
  };
  // Rows 1 and 3 read the texel rows of the row before, 1 with another
  // weight; 5 is mirrored; 7 and 8 go on past 64 texel columns.
  const Row rows[kRows] = {
      {&first, 0.4, 0.0226, 3.1, false},  {&first, 0.4, 0.0226, 3.13, false}, {&first, 0.4, 0.0226, 3.6, false},
      {&first, 0.4, 0.0226, 3.6, false},  {&second, -0.7, 0.031, 9.2, false}, {&first, 6.1, -0.02, 7.7, false},
      {&second, 5.5, 0.05, 15.8, true},   {&first, 1.2, 0.135, 12.4, false},  {&first, 1.2, 0.135, 12.4, true},
  };
  const int linear = 3;
  for (const auto& [name, table] : SpanKernelForms())
    for (int blend = 0; blend < kFusedBlendCount; ++blend)
      for (int variant = linear; variant < 5; ++variant) {
        std::vector<uint32_t> target(static_cast<size_t>(kWidth) * kRows);
        for (auto& p : target)
          p = random.Next() * 2654435761u;
        const std::vector<uint32_t> before = target;
        std::vector<FusedSpan> spans;
        for (int r = 0; r < kRows; ++r)
          for (int k = 0; k < kSpans; ++k) {
            FusedSpan f;
            f.row = target.data() + r * kWidth + k * kSpanMax;
            f.count = k + 1 < kSpans ? kSpanMax : kSpanMax - 3 - r;
            f.room = kWidth - k * kSpanMax;
            for (int c = 0; c < 4; ++c)
              f.start[c] = static_cast<int32_t>(random.Next() % (256 << 16));
            // Each span starts where the rasterizer's rounding puts it.
            const Row& row = rows[r];
            f.start[4] = static_cast<int32_t>(std::lround((row.u + row.du * k * kSpanMax) * 65536.0));
            f.step[4] = static_cast<int32_t>(std::lround(row.du * 65536.0));
            f.start[5] = static_cast<int32_t>(std::lround(row.v * 65536.0));
            f.texels = row.texels->data();
            f.width = 8;
            f.height = 16;
            f.uMask = row.wrap ? 7u : ~0u;
            f.vMask = row.wrap ? 15u : ~0u;
            spans.push_back(f);
          }
        FusedLoop(*table, variant, blend)(spans.data(), static_cast<int>(spans.size()));
        for (const FusedSpan& f : spans) {
          const size_t at = static_cast<size_t>(f.row - target.data());
          for (int j = 0; j < f.count; ++j)
            ASSERT_EQ(target[at + j], FusedReference(f, true, variant == 4, true, static_cast<FusedBlend>(blend), j,
                                                      before[at + j]))
                << name << " blend " << blend << " variant " << variant << " row " << at / kWidth << " pixel "
                << at % kWidth + j;
        }
      }
}

namespace {

int Addressed(int c, int n, AddressMode mode)
{
  const int wrapped = ((c % n) + n) % n;
  switch (mode) {
  case AddressMode::Clamp: return std::clamp(c, 0, n - 1);
  case AddressMode::Wrap: return wrapped;
  default: {
    const int m = ((c % (2 * n)) + 2 * n) % (2 * n);
    return m < n ? m : 2 * n - 1 - m;
  }
  }
}

// Bilinear sampling as written down, one lane at a time, in the loops' order
// of operations.
void LinearReference(const std::vector<uint32_t>& texels, int w, int h, AddressMode au, AddressMode av, float u,
                     float v, float (&out)[4])
{
  const float fx = u * static_cast<float>(w) - 0.5f, fy = v * static_cast<float>(h) - 0.5f;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  const int x[2] = {Addressed(ix, w, au), Addressed(ix + 1, w, au)};
  const int y[2] = {Addressed(iy, h, av), Addressed(iy + 1, h, av)};
  for (int ch = 0; ch < 4; ++ch) {
    auto c = [&](int i, int j) {
      return static_cast<float>((texels[static_cast<size_t>(y[j] * w + x[i])] >> (8 * ch)) & 0xFF) * kInv255;
    };
    const float top = c(0, 0) + (c(1, 0) - c(0, 0)) * tx, bottom = c(0, 1) + (c(1, 1) - c(0, 1)) * tx;
    out[ch] = top + (bottom - top) * ty;
  }
}

} // namespace

// Whichever texels a span's lanes share (texel centres, whole rows or
// columns of them, the edges), bilinear sampling gives the formula's value to
// the bit.
TEST(GfxSpanKernels, LinearSamplingFollowsItsFormulaToTheBit)
{
  Random random;
  Device device;
  const int w = 8, h = 4; // sizes whose texel centres floats hold exactly
  std::vector<uint32_t> texels(static_cast<size_t>(w * h));
  for (auto& t : texels)
    t = random.Next() * 2654435761u;
  TextureDesc desc;
  desc.width = w;
  desc.height = h;
  const SubresourceData data{texels.data(), static_cast<uint32_t>(w * 4)};
  auto texture = device.CreateTexture(desc, &data);

  const struct {
    const char* name;
    float (*u)(int lane, Random& random);
    float (*v)(int lane, Random& random);
  } cases[] = {
      {"texel for pixel", [](int i, Random&) { return (static_cast<float>(i % 8) + 0.5f) / 8.0f; },
       [](int i, Random&) { return (static_cast<float>(i / 8 % 4) + 0.5f) / 4.0f; }},
      {"on centres, across the edges", [](int i, Random&) { return (static_cast<float>(i % 13) - 2.5f) / 8.0f; },
       [](int i, Random&) { return (static_cast<float>(i % 9) - 2.5f) / 4.0f; }},
      {"between columns, on rows", [](int, Random& r) { return static_cast<float>(r.Next() % 4000) / 1000.0f - 1.5f; },
       [](int i, Random&) { return (static_cast<float>(i % 4) + 0.5f) / 4.0f; }},
      {"on columns, between rows", [](int i, Random&) { return (static_cast<float>(i % 8) + 0.5f) / 8.0f; },
       [](int, Random& r) { return static_cast<float>(r.Next() % 4000) / 1000.0f - 1.5f; }},
      {"anywhere", [](int, Random& r) { return static_cast<float>(r.Next() % 4000) / 1000.0f - 1.5f; },
       [](int, Random& r) { return static_cast<float>(r.Next() % 4000) / 1000.0f - 1.5f; }},
      {"a stretched row", [](int i, Random&) { return static_cast<float>(i) * 0.02f; },
       [](int, Random&) { return 0.4f; }},
  };
  std::vector<const SpanKernelTable*> forms = {&PortableSpanKernels()};
  if (const SpanKernelTable* wide = Avx2SpanKernels())
    forms.push_back(wide);
  for (const auto& c : cases) {
    float u[kSpanMax], v[kSpanMax];
    for (int i = 0; i < kSpanMax; ++i) {
      u[i] = c.u(i, random);
      v[i] = c.v(i, random);
    }
    for (const SpanKernelTable* form : forms)
      for (const AddressMode au : {AddressMode::Wrap, AddressMode::Mirror, AddressMode::Clamp})
        for (const AddressMode av : {AddressMode::Wrap, AddressMode::Mirror, AddressMode::Clamp}) {
          ColorSpan out{};
          form->linear[static_cast<int>(au)][static_cast<int>(av)](*texture, 0, u, v, kSpanMax, out);
          for (int i = 0; i < kSpanMax; ++i) {
            float expected[4];
            LinearReference(texels, w, h, au, av, u[i], v[i], expected);
            const float got[4] = {out.r[i], out.g[i], out.b[i], out.a[i]};
            ASSERT_EQ(std::memcmp(got, expected, sizeof got), 0)
                << c.name << ", lane " << i << ", address " << int(au) << "," << int(av)
                << (form == forms[0] ? ", four lanes" : ", eight lanes");
          }
        }
  }
}
