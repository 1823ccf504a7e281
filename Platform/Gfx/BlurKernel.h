#pragma once
// The integer blur's span loop over a lane count N, for BlurProgram.cpp (four
// lanes) and SpanKernelsAvx2.cpp (eight); like SpanKernels.h, which it
// builds on, it is included after the standard headers.
#include "Platform/Gfx/BlurProgram.h"
#include "Platform/Gfx/SpanKernels.h"

namespace Platform::Gfx {
namespace {

// Texel positions and offsets beyond these bounds take the float form, so
// that the 16.16 fixed-point sums below cannot overflow.
constexpr float kBlurMaxPosition = 8192.0f;

// One axis's three taps at p − o, p and p + o (texel positions in 16.16),
// each the pair of texels a bilinear read blends: their indices and their
// tent × bilinear weights, which sum to 1024.
template <int N>
inline void BlurAxisTaps(typename Lanes<N>::I p, int32_t o, uint32_t mask, int size, typename Lanes<N>::I index[6],
                         typename Lanes<N>::I weight[6])
{
  using I = typename Lanes<N>::I;
  for (int d = 0; d < 3; ++d) {
    const I q = p + (d - 1) * o - 0x8000;
    const I w = ((q & 0xFFFF) + 128) >> 8;
    const int tent = d == 1 ? 2 : 1;
    index[2 * d] = TexelIndexV<N>(q >> 16, mask, size);
    index[2 * d + 1] = TexelIndexV<N>((q >> 16) + 1, mask, size);
    weight[2 * d] = tent * (256 - w);
    weight[2 * d + 1] = tent * w;
  }
}

// See BlurDraw (BlurProgram.h) for the arithmetic.
template <int N>
bool BlurSpanLoop(const BlurDraw& draw, const PixelSpan& s)
{
  using F = typename Lanes<N>::F;
  using I = typename Lanes<N>::I;
  using U = typename Lanes<N>::U;
  enum : int { kVarR = 0, kVarU = 4, kVarV = 5 };
  const int count = RoundUpToLanes(s.count);
  int32_t pu[kSpanMax], pv[kSpanMax];
  for (int i = 0; i < count; i += N) {
    const F x = LoadV<F>(s.varying[kVarU] + i) * draw.fw, y = LoadV<F>(s.varying[kVarV] + i) * draw.fh;
    const I inside =
        (x < kBlurMaxPosition) & (x > -kBlurMaxPosition) & (y < kBlurMaxPosition) & (y > -kBlurMaxPosition);
    if (!AllTrue<N>(inside))
      return false;
    StoreV(pu + i, FloorV<N>(x * 65536.0f + 0.5f));
    StoreV(pv + i, FloorV<N>(y * 65536.0f + 0.5f));
  }

  const uint32_t* texels = draw.texels;
  const int width = draw.width;
  const I ramp = Ramp<N>();
  float* channels[4] = {s.out->r, s.out->g, s.out->b, s.out->a};
  for (int i = 0; i < count; i += N) {
    I column[6], columnWeight[6], row[6], rowWeight[6];
    BlurAxisTaps<N>(LoadV<I>(pu + i), draw.ou, draw.uMask, width, column, columnWeight);
    BlurAxisTaps<N>(LoadV<I>(pv + i), draw.ov, draw.vMask, draw.height, row, rowWeight);
    // Texels of weight 0 add nothing; a column whose lanes are neighbours
    // on a row shared by all lanes reads them in one load.
    bool used[6], consecutive[6];
    for (int c = 0; c < 6; ++c) {
      used[c] = !AllTrue<N>(columnWeight[c] == 0);
      consecutive[c] = AllTrue<N>(column[c] == column[c][0] + ramp);
    }
    I sum[4] = {};
    for (int r = 0; r < 6; ++r) {
      if (AllTrue<N>(rowWeight[r] == 0))
        continue;
      const I base = row[r] * width;
      const bool sharedRow = AllTrue<N>(base == base[0]);
      I line[4] = {};
      for (int c = 0; c < 6; ++c) {
        if (!used[c])
          continue;
        const U t = sharedRow && consecutive[c] ? LoadV<U>(texels + base[0] + column[c][0])
                                                : GatherIndexed<N>(texels, base + column[c]);
        for (int ch = 0; ch < 4; ++ch)
          line[ch] += reinterpret_cast<I>((t >> (8 * ch)) & 0xFF) * columnWeight[c];
      }
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += line[ch] * rowWeight[r];
    }
    for (int ch = 0; ch < 4; ++ch) {
      const F value = __builtin_convertvector((sum[ch] + (1 << 19)) >> 20, F) * kInv255;
      StoreV(channels[ch] + i, value * LoadV<F>(s.varying[kVarR + ch] + i));
    }
  }
  return true;
}

} // namespace
} // namespace Platform::Gfx
