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

// a × b for lanes whose values fit in 15 bits (a channel, a tap's weight),
// as one multiply-add of 16-bit halves where the processor has it.
template <int N>
inline typename Lanes<N>::I MulSmall(typename Lanes<N>::I a, typename Lanes<N>::I b)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8)
    return reinterpret_cast<typename Lanes<N>::I>(
        _mm256_madd_epi16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
#endif
  return a * b;
}

// A group's column taps, and one texel row's sum over them per channel.
template <int N>
struct BlurColumns {
  using I = typename Lanes<N>::I;
  using U = typename Lanes<N>::U;
  I column[6], weight[6];
  bool consecutive[6];
  int count = 0; // columns of weight other than 0, first in the arrays

  BlurColumns(const BlurDraw& draw, I pu)
  {
    I columns[6], weights[6];
    BlurAxisTaps<N>(pu, draw.ou, draw.uMask, draw.width, columns, weights);
    // Texels of weight 0 add nothing; a column whose lanes are neighbours
    // on a row shared by all lanes reads them in one load.
    for (int c = 0; c < 6; ++c) {
      if (AllTrue<N>(weights[c] == 0))
        continue;
      column[count] = columns[c];
      weight[count] = weights[c];
      consecutive[count] = AllTrue<N>(columns[c] == columns[c][0] + Ramp<N>());
      ++count;
    }
  }

  // base: the row's first texel index, per lane.
  void AddRow(const uint32_t* texels, I base, I line[4]) const
  {
    I sum[4];
    SumRow(texels, base, sum);
    for (int ch = 0; ch < 4; ++ch)
      line[ch] += sum[ch];
  }
  // The same sums written, not added (in registers, with no array to clear).
  void SumRow(const uint32_t* texels, I base, I sum[4]) const
  {
    const bool sharedRow = AllTrue<N>(base == base[0]);
    I s0 = I{}, s1 = I{}, s2 = I{}, s3 = I{};
    for (int c = 0; c < count; ++c) {
      const U t = sharedRow && consecutive[c] ? LoadV<U>(texels + base[0] + column[c][0])
                                              : GatherIndexed<N>(texels, base + column[c]);
      s0 += MulSmall<N>(reinterpret_cast<I>(t & 0xFF), weight[c]);
      s1 += MulSmall<N>(reinterpret_cast<I>((t >> 8) & 0xFF), weight[c]);
      s2 += MulSmall<N>(reinterpret_cast<I>((t >> 16) & 0xFF), weight[c]);
      s3 += MulSmall<N>(reinterpret_cast<I>(t >> 24), weight[c]);
    }
    sum[0] = s0;
    sum[1] = s1;
    sum[2] = s2;
    sum[3] = s3;
  }
};

// Row sums over the column taps kept from one span to the next: a texel row
// serves the six pixel rows whose taps reach it. Kept per thread, for one
// draw (PixelSpan::draw), per target column and only while that column's
// texel position is the same.
class BlurLineCache {
public:
  struct Row {
    uint64_t draw = 0;
    int32_t row = 0;
    std::vector<int32_t> pu;         // kNone: nothing kept for the column
    std::vector<int32_t> line[4];
  };
  // Positions are within ±2^29 (kBlurMaxPosition), so this is never one.
  static constexpr int32_t kNone = INT32_MIN;

  // The row's sums for target columns x to x + count − 1, emptied when they
  // were kept for another draw or row.
  Row& Take(uint64_t draw, int32_t row, int x, int count)
  {
    Row& r = m_rows[static_cast<size_t>(row & (kRows - 1))];
    const auto end = static_cast<size_t>(x + count);
    if (r.draw != draw || r.row != row) {
      r.draw = draw;
      r.row = row;
      std::fill(r.pu.begin(), r.pu.end(), kNone);
    }
    if (r.pu.size() < end) {
      r.pu.resize(end, kNone);
      for (auto& line : r.line)
        line.resize(end);
    }
    return r;
  }

  // Whether two texel rows are kept apart.
  static bool SlotsDiffer(int32_t a, int32_t b) { return (a & (kRows - 1)) != (b & (kRows - 1)); }

  static BlurLineCache& ForThisThread()
  {
    thread_local BlurLineCache cache;
    return cache;
  }

private:
  static constexpr int kRows = 16; // more than the rows one pixel's taps span
  Row m_rows[kRows];
};

// See BlurDraw (BlurProgram.h) for the arithmetic.
template <int N>
bool BlurSpanLoop(const BlurDraw& draw, const PixelSpan& s)
{
  using F = typename Lanes<N>::F;
  using I = typename Lanes<N>::I;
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
  float* channels[4] = {s.out->r, s.out->g, s.out->b, s.out->a};
  auto store = [&](int i, const I sum[4]) {
    for (int ch = 0; ch < 4; ++ch) {
      const F value = __builtin_convertvector((sum[ch] + (1 << 19)) >> 20, F) * kInv255;
      StoreV(channels[ch] + i, value * LoadV<F>(s.varying[kVarR + ch] + i));
    }
  };

  // A span along one texel row position (an upright quad): its six tap rows
  // are the same for every pixel, and their sums come from the cache.
  if (draw.draw != 0 && std::all_of(pv, pv + count, [&](int32_t p) { return p == pv[0]; })) {
    I rows[6], rowWeights[6];
    BlurAxisTaps<N>(I{} + pv[0], draw.ov, draw.vMask, draw.height, rows, rowWeights);
    BlurLineCache& cache = BlurLineCache::ForThisThread();
    // Each tap row's sums made complete first, then summed column by column
    // in registers; rows that would share a slot of the cache (taps far
    // apart) take the row-by-row way below instead.
    const int32_t* lines[6][4];
    int32_t weights[6];
    int used = 0;
    bool apart = true;
    for (int r = 0; r < 6 && apart; ++r)
      for (int q = 0; q < r; ++q)
        if (rowWeights[r][0] != 0 && rowWeights[q][0] != 0 && rows[r][0] != rows[q][0] &&
            !BlurLineCache::SlotsDiffer(rows[r][0], rows[q][0]))
          apart = false;
    for (int r = 0; r < 6 && apart; ++r) {
      const int32_t row = rows[r][0], rowWeight = rowWeights[r][0];
      if (rowWeight == 0)
        continue;
      BlurLineCache::Row& kept = cache.Take(draw.draw, row, s.x, count);
      int32_t* keptPu = kept.pu.data() + s.x;
      int32_t* keptLine[4];
      for (int ch = 0; ch < 4; ++ch)
        keptLine[ch] = kept.line[ch].data() + s.x;
      for (int i = 0; i < count; i += N) {
        const I position = LoadV<I>(pu + i);
        if (AllTrue<N>(LoadV<I>(keptPu + i) == position))
          continue;
        I line[4];
        BlurColumns<N>(draw, position).SumRow(texels, I{} + row * width, line);
        for (int ch = 0; ch < 4; ++ch)
          StoreV(keptLine[ch] + i, line[ch]);
        StoreV(keptPu + i, position);
      }
      for (int ch = 0; ch < 4; ++ch)
        lines[used][ch] = keptLine[ch];
      weights[used++] = rowWeight;
    }
    if (apart) {
      for (int i = 0; i < count; i += N) {
        I s0 = I{}, s1 = I{}, s2 = I{}, s3 = I{};
        for (int k = 0; k < used; ++k) {
          s0 += LoadV<I>(lines[k][0] + i) * weights[k];
          s1 += LoadV<I>(lines[k][1] + i) * weights[k];
          s2 += LoadV<I>(lines[k][2] + i) * weights[k];
          s3 += LoadV<I>(lines[k][3] + i) * weights[k];
        }
        const I sum[4] = {s0, s1, s2, s3};
        store(i, sum);
      }
      return true;
    }
    I sums[kSpanMax / N][4] = {};
    for (int r = 0; r < 6; ++r) {
      const int32_t row = rows[r][0], rowWeight = rowWeights[r][0];
      if (rowWeight == 0)
        continue;
      BlurLineCache::Row& kept = cache.Take(draw.draw, row, s.x, count);
      for (int i = 0; i < count; i += N) {
        const I position = LoadV<I>(pu + i);
        const size_t at = static_cast<size_t>(s.x + i);
        if (!AllTrue<N>(LoadV<I>(kept.pu.data() + at) == position)) {
          I line[4] = {};
          BlurColumns<N>(draw, position).AddRow(texels, I{} + row * width, line);
          for (int ch = 0; ch < 4; ++ch)
            StoreV(kept.line[ch].data() + at, line[ch]);
          StoreV(kept.pu.data() + at, position);
        }
        for (int ch = 0; ch < 4; ++ch)
          sums[i / N][ch] += LoadV<I>(kept.line[ch].data() + at) * rowWeight;
      }
    }
    for (int i = 0; i < count; i += N)
      store(i, sums[i / N]);
    return true;
  }

  for (int i = 0; i < count; i += N) {
    I row[6], rowWeight[6];
    const BlurColumns<N> columns(draw, LoadV<I>(pu + i));
    BlurAxisTaps<N>(LoadV<I>(pv + i), draw.ov, draw.vMask, draw.height, row, rowWeight);
    I sum[4] = {};
    for (int r = 0; r < 6; ++r) {
      if (AllTrue<N>(rowWeight[r] == 0))
        continue;
      I line[4] = {};
      columns.AddRow(texels, row[r] * width, line);
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += line[ch] * rowWeight[r];
    }
    store(i, sum);
  }
  return true;
}

} // namespace
} // namespace Platform::Gfx
