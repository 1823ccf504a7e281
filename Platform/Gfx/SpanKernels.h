#pragma once
// The span loops, written once over a lane count N through the compiler's
// vector extensions. Each including file instantiates them for its own N
// (and its own instruction set); everything here has internal linkage so the
// forms never mix. Include the standard headers before this one. A file
// compiling it for AVX2 through a target pragma defines SR_SPAN_KERNELS_AVX2
// (in C++ the pragma does not update the instruction-set macros).
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE__)
#include <immintrin.h>
#endif

namespace Platform::Gfx {
namespace {

template <int N>
struct Lanes {
  typedef float F __attribute__((vector_size(4 * N)));
  typedef int32_t I __attribute__((vector_size(4 * N)));
  typedef uint32_t U __attribute__((vector_size(4 * N)));
  typedef uint8_t Bytes __attribute__((vector_size(N)));
};

template <class V, class T>
inline V LoadV(const T* p)
{
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

template <class V, class T>
inline void StoreV(T* p, const V& v)
{
  std::memcpy(p, &v, sizeof(V));
}

// a > b ? a : b and a < b ? a : b per lane; the SSE and AVX instructions
// have exactly these semantics, NaN and signed zeros included.
template <class F>
inline F MaxV(F a, F b)
{
#if defined(__AVX__) || defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (sizeof(F) == 32)
    return reinterpret_cast<F>(_mm256_max_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
  else
#endif
#if defined(__SSE__)
  if constexpr (sizeof(F) == 16)
    return reinterpret_cast<F>(_mm_max_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
  else
#endif
    return a > b ? a : b;
}

template <class F>
inline F MinV(F a, F b)
{
#if defined(__AVX__) || defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (sizeof(F) == 32)
    return reinterpret_cast<F>(_mm256_min_ps(reinterpret_cast<__m256>(a), reinterpret_cast<__m256>(b)));
  else
#endif
#if defined(__SSE__)
  if constexpr (sizeof(F) == 16)
    return reinterpret_cast<F>(_mm_min_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
  else
#endif
    return a < b ? a : b;
}

template <int N>
inline typename Lanes<N>::F Clamp01V(typename Lanes<N>::F v)
{
  using F = typename Lanes<N>::F;
  return MinV(MaxV(v, F{} + 0.0f), F{} + 1.0f); // NaN becomes 0
}

// The vector forms of FloatToUnorm and of a byte's value (see Unorm.h).
template <int N>
inline typename Lanes<N>::U ToUnormV(typename Lanes<N>::F v)
{
  using L = Lanes<N>;
  return __builtin_convertvector(__builtin_convertvector(Clamp01V<N>(v) * 255.0f + 0.5f, typename L::I),
                                 typename L::U);
}

template <int N>
inline typename Lanes<N>::F FromUnormV(typename Lanes<N>::U bytes)
{
  using L = Lanes<N>;
  return __builtin_convertvector(__builtin_convertvector(bytes, typename L::I), typename L::F) * kInv255;
}

template <int N>
inline typename Lanes<N>::U PackV(typename Lanes<N>::F r, typename Lanes<N>::F g, typename Lanes<N>::F b,
                                  typename Lanes<N>::F a)
{
  return ToUnormV<N>(r) | (ToUnormV<N>(g) << 8) | (ToUnormV<N>(b) << 16) | (ToUnormV<N>(a) << 24);
}

// Floor, defined for any value (NaN gives the lower bound).
template <int N>
inline typename Lanes<N>::I FloorV(typename Lanes<N>::F x)
{
  using L = Lanes<N>;
  x = MinV(MaxV(x, typename L::F{} - 1073741824.0f), typename L::F{} + 1073741824.0f);
  const typename L::I t = __builtin_convertvector(x, typename L::I);
  return t + (x < __builtin_convertvector(t, typename L::F)); // true lanes are -1
}

// ---- Blending -------------------------------------------------------------

template <BlendFactor F, class T>
inline T FactorValue(T sa, T da, float k)
{
  if constexpr (F == BlendFactor::Zero)
    return T{} + 0.0f;
  else if constexpr (F == BlendFactor::One)
    return T{} + 1.0f;
  else if constexpr (F == BlendFactor::SrcAlpha)
    return sa;
  else if constexpr (F == BlendFactor::InvSrcAlpha)
    return 1.0f - sa;
  else if constexpr (F == BlendFactor::DestAlpha)
    return da;
  else if constexpr (F == BlendFactor::InvDestAlpha)
    return 1.0f - da;
  else if constexpr (F == BlendFactor::BlendFactor)
    return T{} + k;
  else
    return T{} + (1.0f - k);
}

// Runs kernel(first pixel, destination texels, alive bytes) over a target row
// in groups of N pixels, the last partial group through a small buffer.
template <int N, class Kernel>
inline void ForEachGroup(uint32_t* row, const uint8_t* alive, int count, Kernel kernel)
{
  using U = typename Lanes<N>::U;
  int i = 0;
  for (; i + N <= count; i += N)
    StoreV(row + i, kernel(i, LoadV<U>(row + i), alive + i));
  if (i < count) {
    uint32_t tail[N] = {};
    std::memcpy(tail, row + i, static_cast<size_t>(count - i) * 4);
    StoreV(tail, kernel(i, LoadV<U>(tail), alive + i));
    std::memcpy(row + i, tail, static_cast<size_t>(count - i) * 4);
  }
}

// The new texels where pixels are alive, keeping the write-masked channels.
template <int N>
inline typename Lanes<N>::U Merge(typename Lanes<N>::U out, typename Lanes<N>::U dest, uint32_t keep,
                                  const uint8_t* alive)
{
  using L = Lanes<N>;
  const typename L::U merged = (out & ~keep) | (dest & keep);
  const typename L::U live = __builtin_convertvector(LoadV<typename L::Bytes>(alive), typename L::U);
  return live != 0 ? merged : dest;
}

// result = source × factor + destination × factor per channel, in float,
// rounded to the target's bytes.
template <int N, BlendFactor SC, BlendFactor DC, BlendFactor SA, BlendFactor DA>
void BlendSpan(const uint8_t* alive, const ColorSpan& s, uint32_t* row, int count, const Float4& k, uint32_t keep)
{
  using F = typename Lanes<N>::F;
  using U = typename Lanes<N>::U;
  ForEachGroup<N>(row, alive, count, [&](int i, U d, const uint8_t* live) {
    const F dr = FromUnormV<N>(d & 0xFF), dg = FromUnormV<N>((d >> 8) & 0xFF),
            db = FromUnormV<N>((d >> 16) & 0xFF), da = FromUnormV<N>(d >> 24);
    const F sr = Clamp01V<N>(LoadV<F>(s.r + i)), sg = Clamp01V<N>(LoadV<F>(s.g + i)),
            sb = Clamp01V<N>(LoadV<F>(s.b + i)), sa = Clamp01V<N>(LoadV<F>(s.a + i));
    const F r = sr * FactorValue<SC>(sa, da, k.r) + dr * FactorValue<DC>(sa, da, k.r);
    const F g = sg * FactorValue<SC>(sa, da, k.g) + dg * FactorValue<DC>(sa, da, k.g);
    const F b = sb * FactorValue<SC>(sa, da, k.b) + db * FactorValue<DC>(sa, da, k.b);
    const F a = sa * FactorValue<SA>(sa, da, k.a) + da * FactorValue<DA>(sa, da, k.a);
    return Merge<N>(PackV<N>(r, g, b, a), d, keep, live);
  });
}

template <int N>
void OverwriteSpan(const uint8_t* alive, const ColorSpan& s, uint32_t* row, int count, const Float4&, uint32_t keep)
{
  using F = typename Lanes<N>::F;
  using U = typename Lanes<N>::U;
  ForEachGroup<N>(row, alive, count, [&](int i, U d, const uint8_t* live) {
    return Merge<N>(PackV<N>(LoadV<F>(s.r + i), LoadV<F>(s.g + i), LoadV<F>(s.b + i), LoadV<F>(s.a + i)), d, keep,
                    live);
  });
}

// ---- Sampling -------------------------------------------------------------

template <class Int>
inline Int WrapIndex(Int i, Int n)
{
  const Int m = i % n;
  return m < 0 ? m + n : m;
}

template <class Int>
inline Int MirrorIndex(Int i, Int n)
{
  const Int m = WrapIndex(i, 2 * n);
  return m < n ? m : 2 * n - 1 - m;
}

// In-range texel coordinates.
template <int N, AddressMode Mode>
inline typename Lanes<N>::I Address(typename Lanes<N>::I c, int n)
{
  using I = typename Lanes<N>::I;
  if constexpr (Mode == AddressMode::Clamp) {
    c = c > 0 ? c : I{};
    return c < n - 1 ? c : I{} + (n - 1);
  } else {
    if (Mode == AddressMode::Wrap && (n & (n - 1)) == 0)
      return c & (n - 1);
    for (int k = 0; k < N; ++k)
      c[k] = Mode == AddressMode::Wrap ? WrapIndex(c[k], n) : MirrorIndex(c[k], n);
    return c;
  }
}

// Point sampling's texel along one axis. Clamping before the floor picks the
// same texel and turns the floor into a plain truncation.
template <int N, AddressMode Mode>
inline typename Lanes<N>::I PointTexel(typename Lanes<N>::F t, int n)
{
  using L = Lanes<N>;
  if constexpr (Mode == AddressMode::Clamp)
    return __builtin_convertvector(MinV(MaxV(t, typename L::F{}), typename L::F{} + static_cast<float>(n - 1)),
                                   typename L::I);
  else
    return Address<N, Mode>(FloorV<N>(t), n);
}

template <int N>
inline typename Lanes<N>::U Gather(const uint32_t* texels, int width, typename Lanes<N>::I x,
                                   typename Lanes<N>::I y)
{
  const typename Lanes<N>::I index = y * width + x; // below 2^28 for the largest textures
  typename Lanes<N>::U t;
  for (int k = 0; k < N; ++k)
    t[k] = texels[index[k]];
  return t;
}

template <int N>
inline void UnpackTo(typename Lanes<N>::U t, float* r, float* g, float* b, float* a)
{
  StoreV(r, FromUnormV<N>(t & 0xFF));
  StoreV(g, FromUnormV<N>((t >> 8) & 0xFF));
  StoreV(b, FromUnormV<N>((t >> 16) & 0xFF));
  StoreV(a, FromUnormV<N>(t >> 24));
}

template <int N, AddressMode U, AddressMode V>
void SamplePoint(const Texture& texture, int level, const float* u, const float* v, int count, ColorSpan& out)
{
  using F = typename Lanes<N>::F;
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += N) {
    const auto x = PointTexel<N, U>(LoadV<F>(u + i) * fw, w);
    const auto y = PointTexel<N, V>(LoadV<F>(v + i) * fh, h);
    UnpackTo<N>(Gather<N>(texels, w, x, y), out.r + i, out.g + i, out.b + i, out.a + i);
  }
}

// Bilinear: the four texels around the sample point, weighted by its
// position between their centres.
template <int N, AddressMode U, AddressMode V>
void SampleLinear(const Texture& texture, int level, const float* u, const float* v, int count, ColorSpan& out)
{
  using F = typename Lanes<N>::F;
  using I = typename Lanes<N>::I;
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += N) {
    const F fx = LoadV<F>(u + i) * fw - 0.5f, fy = LoadV<F>(v + i) * fh - 0.5f;
    const I ix = FloorV<N>(fx), iy = FloorV<N>(fy);
    const F tx = fx - __builtin_convertvector(ix, F), ty = fy - __builtin_convertvector(iy, F);
    const I x0 = Address<N, U>(ix, w), x1 = Address<N, U>(ix + 1, w);
    const I y0 = Address<N, V>(iy, h), y1 = Address<N, V>(iy + 1, h);
    float c[4][4][N]; // corner, channel, lane
    const typename Lanes<N>::U corners[4] = {Gather<N>(texels, w, x0, y0), Gather<N>(texels, w, x1, y0),
                                             Gather<N>(texels, w, x0, y1), Gather<N>(texels, w, x1, y1)};
    for (int k = 0; k < 4; ++k)
      UnpackTo<N>(corners[k], c[k][0], c[k][1], c[k][2], c[k][3]);
    float* channels[4] = {out.r + i, out.g + i, out.b + i, out.a + i};
    for (int ch = 0; ch < 4; ++ch) {
      const F c00 = LoadV<F>(c[0][ch]), c10 = LoadV<F>(c[1][ch]), c01 = LoadV<F>(c[2][ch]), c11 = LoadV<F>(c[3][ch]);
      const F top = c00 + (c10 - c00) * tx, bottom = c01 + (c11 - c01) * tx;
      StoreV(channels[ch], top + (bottom - top) * ty);
    }
  }
}

// ---- The table --------------------------------------------------------------

template <int N, size_t... M>
constexpr void FillBlends(SpanKernelTable& table, std::index_sequence<M...>)
{
  ((table.blend[M] = BlendSpan<N, kFixedBlendModes[M].srcColor, kFixedBlendModes[M].destColor,
                               kFixedBlendModes[M].srcAlpha, kFixedBlendModes[M].destAlpha>),
   ...);
}

template <int N>
SpanKernelTable MakeSpanKernelTable()
{
  static_assert(kLaneGroup % N == 0);
  SpanKernelTable table{};
  FillBlends<N>(table, std::make_index_sequence<kFixedBlendCount>{});
  table.overwrite = OverwriteSpan<N>;
  constexpr AddressMode W = AddressMode::Wrap, M = AddressMode::Mirror, C = AddressMode::Clamp;
  table.point[0][0] = SamplePoint<N, W, W>;
  table.point[0][1] = SamplePoint<N, W, M>;
  table.point[0][2] = SamplePoint<N, W, C>;
  table.point[1][0] = SamplePoint<N, M, W>;
  table.point[1][1] = SamplePoint<N, M, M>;
  table.point[1][2] = SamplePoint<N, M, C>;
  table.point[2][0] = SamplePoint<N, C, W>;
  table.point[2][1] = SamplePoint<N, C, M>;
  table.point[2][2] = SamplePoint<N, C, C>;
  table.linear[0][0] = SampleLinear<N, W, W>;
  table.linear[0][1] = SampleLinear<N, W, M>;
  table.linear[0][2] = SampleLinear<N, W, C>;
  table.linear[1][0] = SampleLinear<N, M, W>;
  table.linear[1][1] = SampleLinear<N, M, M>;
  table.linear[1][2] = SampleLinear<N, M, C>;
  table.linear[2][0] = SampleLinear<N, C, W>;
  table.linear[2][1] = SampleLinear<N, C, M>;
  table.linear[2][2] = SampleLinear<N, C, C>;
  return table;
}

} // namespace
} // namespace Platform::Gfx
