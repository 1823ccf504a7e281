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

// A span along one texel row whose pixels step one texel each (the dialogs'
// upright quad drawn texel for pixel): every pixel has the same tap weights,
// and its tap columns are its own plus fixed offsets. Each texel column's sum
// over the tap rows is then formed once for the span, and the pixels' sums
// over the tap columns from those: BlurDraw's exact integer sums in another
// order. False, with nothing written, for any other span; visible of the
// count positions belong to real pixels.
template <int N, class Store>
bool BlurTexelStepSpan(const BlurDraw& draw, const float* u, int32_t pv, int visible, int count, Store store)
{
  using F = typename Lanes<N>::F;
  using I = typename Lanes<N>::I;
  using U = typename Lanes<N>::U;
  // The pixels' texel positions in 16.16, as BlurSpanLoop makes them.
  auto position = [&](int i, I& p) {
    const F x = LoadV<F>(u + i) * draw.fw;
    p = FloorV<N>(x * 65536.0f + 0.5f);
    return AllTrue<N>((x < kBlurMaxPosition) & (x > -kBlurMaxPosition));
  };
  I p0;
  if (!position(0, p0))
    return false;
  const int32_t pu0 = p0[0];
  // A tap at q (16.16, less half a texel) reads columns q >> 16 and one
  // more, the second at weight ((q & 0xFFFF) + 128) >> 8: together
  // (q + 128) >> 8, the column in its upper bits and the weight below 256 in
  // its lowest byte (a weight of 256 reads only the next column, as that
  // column at weight 0 does). Pixel i has the first pixel's taps moved by i
  // columns, and so the same sums, when its position is the first's plus i
  // texels and a remainder e that carries none of these values into another
  // multiple of 256: positions a few units off the texel grid still do.
  int32_t tapColumn[3], tapWeight[3], low = -256, high = 256;
  for (int d = 0; d < 3; ++d) {
    const int32_t rounded = pu0 + (d - 1) * draw.ou - 0x8000 + 128;
    tapColumn[d] = rounded >> 8 >> 8;
    tapWeight[d] = (rounded >> 8) & 255;
    low = std::max(low, -(rounded & 255));
    high = std::min(high, 255 - (rounded & 255));
  }
  // e in [low, high] as one unsigned comparison.
  const I start = Ramp<N>() * 65536 + (pu0 + low);
  const U range = U{} + static_cast<uint32_t>(high - low);
  for (int i = 0; i < count; i += N) {
    I p = p0;
    if (i > 0 && !position(i, p))
      return false;
    I fits = reinterpret_cast<I>(reinterpret_cast<U>(p - (start + i * 65536)) <= range);
    if (i + N > visible)
      fits |= Ramp<N>() + i >= visible;
    if (!AllTrue<N>(fits))
      return false;
  }

  // The column taps as texel offsets from the first pixel's, before
  // addressing; equal ones merged, those of weight 0 left out.
  int32_t at[6], weight[6];
  int columns = 0;
  auto addColumn = [&](int32_t column, int32_t w) {
    if (w == 0)
      return;
    for (int c = 0; c < columns; ++c)
      if (at[c] == column) {
        weight[c] += w;
        return;
      }
    at[columns] = column;
    weight[columns++] = w;
  };
  for (int d = 0; d < 3; ++d) {
    const int32_t tent = d == 1 ? 2 : 1;
    addColumn(tapColumn[d], tent * (256 - tapWeight[d]));
    addColumn(tapColumn[d] + 1, tent * tapWeight[d]);
  }
  const int32_t first = *std::min_element(at, at + columns);
  const int32_t reach = *std::max_element(at, at + columns) - first;
  if (reach > kSpanMax)
    return false; // taps so far apart share few columns: the other ways
  for (int c = 0; c < columns; ++c)
    at[c] -= first;

  // The row taps, addressed: a pair of rows, the lower at an 8-bit weight,
  // or one row where that is 0 or both are the same; each times its tent,
  // equal taps merged.
  struct RowTap {
    int32_t top, bottom, weight, tent;
  };
  RowTap taps[3];
  int rows = 0;
  for (int d = 0; d < 3; ++d) {
    const int32_t rounded = (pv + (d - 1) * draw.ov - 0x8000 + 128) >> 8; // as for the columns
    RowTap tap{TexelIndexV<N>(I{} + (rounded >> 8), draw.vMask, draw.height)[0] * draw.width,
               TexelIndexV<N>(I{} + ((rounded >> 8) + 1), draw.vMask, draw.height)[0] * draw.width, rounded & 255,
               d == 1 ? 2 : 1};
    if (tap.top == tap.bottom || tap.weight == 0) {
      tap.bottom = tap.top;
      tap.weight = 0;
    }
    int k = 0;
    while (k < rows && !(taps[k].top == tap.top && taps[k].bottom == tap.bottom && taps[k].weight == tap.weight))
      ++k;
    if (k == rows)
      taps[rows++] = tap;
    else
      taps[k].tent += tap.tent;
  }
  // Single rows and pairs apart, their weights broadcast once. A pair's
  // blend of two 8-bit channels at weights summing to 256 fits 16 bits, so
  // it is formed two channels a lane.
  using H = typename Lanes<N>::H;
  int singles = 0, pairs = 0;
  int32_t single[3], pairTop[3], pairBottom[3], pairTent[3];
  I singleWeight[3];
  H pairTopWeight[3], pairBottomWeight[3];
  for (int r = 0; r < rows; ++r) {
    const RowTap& tap = taps[r];
    if (tap.weight == 0) {
      single[singles] = tap.top;
      singleWeight[singles++] = I{} + 256 * tap.tent;
      continue;
    }
    pairTop[pairs] = tap.top;
    pairBottom[pairs] = tap.bottom;
    pairTent[pairs] = tap.tent;
    pairTopWeight[pairs] = H{} + static_cast<uint16_t>(256 - tap.weight);
    pairBottomWeight[pairs++] = H{} + static_cast<uint16_t>(tap.weight);
  }

  // Column j of these sums is texel column first + j, addressed.
  alignas(32) int32_t sums[4][2 * kSpanMax + 8];
  const int needed = (count + reach + N - 1) / N * N;
  const uint32_t* texels = draw.texels;
  const U lowBytes = U{} + 0x00FF00FFu;
  // load(base): the group's texels on the row starting at index base.
  auto columnSums = [&](int j, auto load) {
    I s0 = I{}, s1 = I{}, s2 = I{}, s3 = I{};
    for (int k = 0; k < singles; ++k) {
      const U t = load(single[k]);
      s0 += MulSmall<N>(reinterpret_cast<I>(t & 0xFF), singleWeight[k]);
      s1 += MulSmall<N>(reinterpret_cast<I>((t >> 8) & 0xFF), singleWeight[k]);
      s2 += MulSmall<N>(reinterpret_cast<I>((t >> 16) & 0xFF), singleWeight[k]);
      s3 += MulSmall<N>(reinterpret_cast<I>(t >> 24), singleWeight[k]);
    }
    for (int k = 0; k < pairs; ++k) {
      const U t = load(pairTop[k]), b = load(pairBottom[k]);
      const H wt = pairTopWeight[k], wb = pairBottomWeight[k];
      const U rb = reinterpret_cast<U>(reinterpret_cast<H>(t & lowBytes) * wt + reinterpret_cast<H>(b & lowBytes) * wb);
      const U ga = reinterpret_cast<U>(reinterpret_cast<H>((t >> 8) & lowBytes) * wt +
                                       reinterpret_cast<H>((b >> 8) & lowBytes) * wb);
      I c0 = reinterpret_cast<I>(rb & 0xFFFF), c1 = reinterpret_cast<I>(ga & 0xFFFF);
      I c2 = reinterpret_cast<I>(rb >> 16), c3 = reinterpret_cast<I>(ga >> 16);
      if (pairTent[k] != 1) {
        c0 *= pairTent[k];
        c1 *= pairTent[k];
        c2 *= pairTent[k];
        c3 *= pairTent[k];
      }
      s0 += c0;
      s1 += c1;
      s2 += c2;
      s3 += c3;
    }
    StoreV(sums[0] + j, s0);
    StoreV(sums[1] + j, s1);
    StoreV(sums[2] + j, s2);
    StoreV(sums[3] + j, s3);
  };
  // Columns within the texture address to themselves.
  if (first >= 0 && first + needed <= draw.width) {
    for (int j = 0; j < needed; j += N)
      columnSums(j, [&](int32_t base) { return LoadV<U>(texels + base + first + j); });
  } else {
    for (int j = 0; j < needed; j += N) {
      const I index = TexelIndexV<N>(I{} + (first + j) + Ramp<N>(), draw.uMask, draw.width);
      if (AllTrue<N>(index == index[0] + Ramp<N>()))
        columnSums(j, [&](int32_t base) { return LoadV<U>(texels + base + index[0]); });
      else
        columnSums(j, [&](int32_t base) { return GatherIndexed<N>(texels, index + base); });
    }
  }
  for (int i = 0; i < count; i += N) {
    I s0 = I{}, s1 = I{}, s2 = I{}, s3 = I{};
    for (int c = 0; c < columns; ++c) {
      const int k = i + at[c];
      s0 += LoadV<I>(sums[0] + k) * weight[c];
      s1 += LoadV<I>(sums[1] + k) * weight[c];
      s2 += LoadV<I>(sums[2] + k) * weight[c];
      s3 += LoadV<I>(sums[3] + k) * weight[c];
    }
    const I sum[4] = {s0, s1, s2, s3};
    store(i, sum);
  }
  return true;
}

// The vertex colour of a span as bytes c, when every pixel's colour lies
// within 10^-4 / 255 of c / 255: the float form's t / 255 × colour then
// rounds as t × c / 255 does, whose distance from a rounding's edge is at
// least 1/510. A colour interpolated along a span (a ratio of linear
// functions) lies between its ends.
inline bool BlurSpanTint(const PixelSpan& s, uint32_t tint[4])
{
  for (int ch = 0; ch < 4; ++ch) {
    const float* const varying = s.varying[kVarR + ch];
    const float first = varying[0] * 255.0f, last = varying[s.count - 1] * 255.0f;
    if (!(first >= 0.0f && first <= 255.0f))
      return false;
    tint[ch] = static_cast<uint32_t>(first + 0.5f);
    const float c = static_cast<float>(tint[ch]);
    if (!(std::fabs(first - c) <= 1e-4f && std::fabs(last - c) <= 1e-4f))
      return false;
  }
  return true;
}

// No pixel of the span is discarded.
inline bool AllAlive(const PixelSpan& s)
{
  int i = 0;
  for (; i + 8 <= s.count; i += 8) {
    uint64_t bytes;
    std::memcpy(&bytes, s.alive + i, 8);
    // A byte of 0 sets its top bit here.
    if (((bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull) != 0)
      return false;
  }
  for (; i < s.count; ++i)
    if (s.alive[i] == 0)
      return false;
  return true;
}

// See BlurDraw (BlurProgram.h) for the arithmetic. kStepsOnly: the
// texel-a-pixel way alone, false for the spans it does not take (for tests).
// kRow: the pixels written into row (BlurRowFn), else the span's colours.
template <int N, bool kStepsOnly = false, bool kRow = false>
bool BlurSpanLoopTo(const BlurDraw& draw, const PixelSpan& s, uint32_t* row, uint32_t keep)
{
  using F = typename Lanes<N>::F;
  using I = typename Lanes<N>::I;
  using U = typename Lanes<N>::U;
  using H = typename Lanes<N>::H;
  const int count = RoundUpToLanes(s.count);
  float* channels[4] = {s.out->r, s.out->g, s.out->b, s.out->a};
  // A tint of one colour: t × colour / 255 rounded, as the colours' unorm
  // conversion rounds t / 255 × colour / 255; 255 leaves t as it is.
  uint32_t tint[4] = {255, 255, 255, 255};
  if constexpr (kRow)
    if (!BlurSpanTint(s, tint))
      return false;
  const bool alive = kRow && AllAlive(s);
  const bool white = tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255;
  const H tintRb = reinterpret_cast<H>(U{} + (tint[0] | (tint[2] << 16)));
  const H tintGa = reinterpret_cast<H>(U{} + (tint[1] | (tint[3] << 16)));
  const U lowBytes = U{} + 0x00FF00FFu;
  auto store = [&](int i, const I sum[4]) {
    if constexpr (kRow) {
      const U t = reinterpret_cast<U>((sum[0] + (1 << 19)) >> 20) |
                  (reinterpret_cast<U>((sum[1] + (1 << 19)) >> 20) << 8) |
                  (reinterpret_cast<U>((sum[2] + (1 << 19)) >> 20) << 16) |
                  (reinterpret_cast<U>((sum[3] + (1 << 19)) >> 20) << 24);
      U out = t;
      if (!white) {
        H rb, ga;
        SplitV<N>(t, rb, ga, lowBytes);
        out = JoinV<N>(Div255V(rb * tintRb), Div255V(ga * tintGa));
      }
      if (i + N <= s.count && alive) {
        StoreV(row + i, keep == 0 ? out : (out & ~keep) | (LoadV<U>(row + i) & keep));
      } else if (i + N <= s.count) {
        StoreV(row + i, Merge<N>(out, LoadV<U>(row + i), keep, s.alive + i));
      } else {
        uint32_t tail[N] = {};
        const auto bytes = static_cast<size_t>(s.count - i) * 4;
        std::memcpy(tail, row + i, bytes);
        StoreV(tail, Merge<N>(out, LoadV<U>(tail), keep, s.alive + i));
        std::memcpy(row + i, tail, bytes);
      }
    } else {
      for (int ch = 0; ch < 4; ++ch) {
        const F value = __builtin_convertvector((sum[ch] + (1 << 19)) >> 20, F) * kInv255;
        StoreV(channels[ch] + i, value * LoadV<F>(s.varying[kVarR + ch] + i));
      }
    }
  };

  // A span of one v (an upright quad) may step a texel a pixel.
  const float* const vs = s.varying[kVarV];
  I vDiffers = I{};
  for (int i = 0; i < count; i += N)
    vDiffers |= reinterpret_cast<I>(LoadV<F>(vs + i) != vs[0]);
  if (AllTrue<N>(vDiffers == 0)) {
    const F y = F{} + vs[0] * draw.fh;
    if (y[0] < kBlurMaxPosition && y[0] > -kBlurMaxPosition &&
        BlurTexelStepSpan<N>(draw, s.varying[kVarU], FloorV<N>(y * 65536.0f + 0.5f)[0], s.count, count, store))
      return true;
  }
  if constexpr (kStepsOnly)
    return false;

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

  // A span along one texel row position (an upright quad): its six tap rows
  // are the same for every pixel, and their sums come from a shared cache
  // when one is free (else the way at the end).
  I rowDiffers = I{};
  for (int i = 0; i < count; i += N)
    rowDiffers |= LoadV<I>(pv + i) != pv[0];
  const bool oneRow = AllTrue<N>(rowDiffers == 0);
  const BlurLineCache::Held held(draw.draw != 0 && oneRow);
  if (BlurLineCache* const shared = held.get()) {
    I rows[6], rowWeights[6];
    BlurAxisTaps<N>(I{} + pv[0], draw.ov, draw.vMask, draw.height, rows, rowWeights);
    BlurLineCache& cache = *shared;
    auto slotsDiffer = [](int32_t a, int32_t b) {
      return (a & (BlurLineCache::kRows - 1)) != (b & (BlurLineCache::kRows - 1));
    };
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
            !slotsDiffer(rows[r][0], rows[q][0]))
          apart = false;
    for (int r = 0; r < 6 && apart; ++r) {
      const int32_t row = rows[r][0], rowWeight = rowWeights[r][0];
      if (rowWeight == 0)
        continue;
      BlurLineCache::Row& kept = cache.Take(draw.draw, row, s.x, count);
      int32_t* keptPu = kept.pu + s.x;
      int32_t* keptLine[4];
      for (int ch = 0; ch < 4; ++ch)
        keptLine[ch] = kept.line[ch] + s.x;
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
        if (!AllTrue<N>(LoadV<I>(kept.pu + at) == position)) {
          I line[4] = {};
          BlurColumns<N>(draw, position).AddRow(texels, I{} + row * width, line);
          for (int ch = 0; ch < 4; ++ch)
            StoreV(kept.line[ch] + at, line[ch]);
          StoreV(kept.pu + at, position);
        }
        for (int ch = 0; ch < 4; ++ch)
          sums[i / N][ch] += LoadV<I>(kept.line[ch] + at) * rowWeight;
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

template <int N, bool kStepsOnly = false>
bool BlurSpanLoop(const BlurDraw& draw, const PixelSpan& s)
{
  return BlurSpanLoopTo<N, kStepsOnly>(draw, s, nullptr, 0);
}

template <int N>
bool BlurRowLoop(const BlurDraw& draw, const PixelSpan& s, uint32_t* row, uint32_t keep)
{
  return BlurSpanLoopTo<N, false, true>(draw, s, row, keep);
}

} // namespace
} // namespace Platform::Gfx
