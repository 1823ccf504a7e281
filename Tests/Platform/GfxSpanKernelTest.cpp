#include "Platform/Gfx/Device.h"
#include "Platform/Gfx/SpanKernelTable.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace Platform::Gfx;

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
