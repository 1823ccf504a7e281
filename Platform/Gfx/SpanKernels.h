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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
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
  // The same registers as 16-bit lanes: two channels of a pixel each.
  typedef uint16_t H __attribute__((vector_size(4 * N)));
  typedef int16_t S __attribute__((vector_size(4 * N)));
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

// Runs kernel(first pixel, destination texels) over a target row in groups
// of N pixels, the last partial group through a small buffer.
template <int N, class Kernel>
inline void ForEachGroup(uint32_t* row, int count, Kernel kernel)
{
  using U = typename Lanes<N>::U;
  int i = 0;
  for (; i + N <= count; i += N)
    StoreV(row + i, kernel(i, LoadV<U>(row + i)));
  if (i < count) {
    uint32_t tail[N] = {};
    std::memcpy(tail, row + i, static_cast<size_t>(count - i) * 4);
    StoreV(tail, kernel(i, LoadV<U>(tail)));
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
  ForEachGroup<N>(row, count, [&](int i, U d) {
    const F dr = FromUnormV<N>(d & 0xFF), dg = FromUnormV<N>((d >> 8) & 0xFF),
            db = FromUnormV<N>((d >> 16) & 0xFF), da = FromUnormV<N>(d >> 24);
    const F sr = Clamp01V<N>(LoadV<F>(s.r + i)), sg = Clamp01V<N>(LoadV<F>(s.g + i)),
            sb = Clamp01V<N>(LoadV<F>(s.b + i)), sa = Clamp01V<N>(LoadV<F>(s.a + i));
    const F r = sr * FactorValue<SC>(sa, da, k.r) + dr * FactorValue<DC>(sa, da, k.r);
    const F g = sg * FactorValue<SC>(sa, da, k.g) + dg * FactorValue<DC>(sa, da, k.g);
    const F b = sb * FactorValue<SC>(sa, da, k.b) + db * FactorValue<DC>(sa, da, k.b);
    const F a = sa * FactorValue<SA>(sa, da, k.a) + da * FactorValue<DA>(sa, da, k.a);
    return Merge<N>(PackV<N>(r, g, b, a), d, keep, alive + i);
  });
}

template <int N>
void OverwriteSpan(const uint8_t* alive, const ColorSpan& s, uint32_t* row, int count, const Float4&, uint32_t keep)
{
  using F = typename Lanes<N>::F;
  using U = typename Lanes<N>::U;
  ForEachGroup<N>(row, count, [&](int i, U d) {
    return Merge<N>(PackV<N>(LoadV<F>(s.r + i), LoadV<F>(s.g + i), LoadV<F>(s.b + i), LoadV<F>(s.a + i)), d, keep,
                    alive + i);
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

// A level's texels as the samplers read them: 32-bit ones from its stored
// part (Texture::StoredTexels), or an 8-bit texture's bytes as (r, 0, 0, 1).
struct LevelTexels {
  LevelTexels(const Texture& texture, int level)
      : texels(texture.HoldsBytes() ? nullptr : texture.StoredTexels(level)),
        bytes(texture.HoldsBytes() ? texture.Bytes(level) : nullptr)
  {
  }
  const uint32_t* texels;
  const uint8_t* bytes;
};

// Texels at in-range coordinates of a level, read from its stored part:
// past it, the last stored column or row.
template <int N>
inline typename Lanes<N>::U Gather(const LevelTexels& level, int storedWidth, int storedHeight, typename Lanes<N>::I x,
                                   typename Lanes<N>::I y)
{
  using I = typename Lanes<N>::I;
  x = x < storedWidth - 1 ? x : I{} + (storedWidth - 1);
  y = y < storedHeight - 1 ? y : I{} + (storedHeight - 1);
  const I index = y * storedWidth + x; // below 2^28 for the largest textures
  typename Lanes<N>::U t;
  if (level.bytes)
    for (int k = 0; k < N; ++k)
      t[k] = level.bytes[index[k]] | 0xFF000000u;
  else
    for (int k = 0; k < N; ++k)
      t[k] = level.texels[index[k]];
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
  const int sw = texture.StoredWidth(level), sh = texture.StoredHeight(level);
  const LevelTexels texels(texture, level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += N) {
    const auto x = PointTexel<N, U>(LoadV<F>(u + i) * fw, w);
    const auto y = PointTexel<N, V>(LoadV<F>(v + i) * fh, h);
    UnpackTo<N>(Gather<N>(texels, sw, sh, x, y), out.r + i, out.g + i, out.b + i, out.a + i);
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
  const int sw = texture.StoredWidth(level), sh = texture.StoredHeight(level);
  const LevelTexels texels(texture, level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += N) {
    const F fx = LoadV<F>(u + i) * fw - 0.5f, fy = LoadV<F>(v + i) * fh - 0.5f;
    const I ix = FloorV<N>(fx), iy = FloorV<N>(fy);
    const F tx = fx - __builtin_convertvector(ix, F), ty = fy - __builtin_convertvector(iy, F);
    const I x0 = Address<N, U>(ix, w), x1 = Address<N, U>(ix + 1, w);
    const I y0 = Address<N, V>(iy, h), y1 = Address<N, V>(iy + 1, h);
    float c[4][4][N]; // corner, channel, lane
    const typename Lanes<N>::U corners[4] = {Gather<N>(texels, sw, sh, x0, y0), Gather<N>(texels, sw, sh, x1, y0),
                                             Gather<N>(texels, sw, sh, x0, y1), Gather<N>(texels, sw, sh, x1, y1)};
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

// ---- Fused integer spans ----------------------------------------------------

// round(x / 255) for x ≤ 255 × 255, exactly: the high half of
// (x + 128) × 257.
// The constants may come from Pinned.
template <class H>
inline H Div255V(H x, H half = H{} + 128, H k257 = H{} + 257)
{
  x += half;
#if defined(__AVX2__) || defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (sizeof(H) == 32)
    return reinterpret_cast<H>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(x), reinterpret_cast<__m256i>(k257)));
  else
#endif
#if defined(__SSE2__)
  if constexpr (sizeof(H) == 16)
    return reinterpret_cast<H>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(x), reinterpret_cast<__m128i>(k257)));
  else
#endif
    return (x + (x >> 8)) >> 8;
}

// A constant the compiler can no longer see through: kept in a register (or
// read back) instead of being rebuilt inside every loop pass.
template <class V>
inline V Pinned(V v)
{
#if defined(__SSE2__)
  asm("" : "+x"(v));
#endif
  return v;
}

// min(x, 255) for lanes holding at most 2 × 255.
template <int N>
inline typename Lanes<N>::H Min255V(typename Lanes<N>::H x)
{
  using S = typename Lanes<N>::S;
  const S v = reinterpret_cast<S>(x);
  return reinterpret_cast<typename Lanes<N>::H>(v < 255 ? v : S{} + 255);
}

template <int N>
inline typename Lanes<N>::I Ramp()
{
  typename Lanes<N>::I r;
  for (int k = 0; k < N; ++k)
    r[k] = k;
  return r;
}

// A pixel's channels as 16-bit lanes: (red, blue) and (green, alpha).
template <int N>
inline void SplitV(typename Lanes<N>::U p, typename Lanes<N>::H& rb, typename Lanes<N>::H& ga,
                   typename Lanes<N>::U lowBytes = typename Lanes<N>::U{} + 0x00FF00FFu)
{
  using H = typename Lanes<N>::H;
  rb = reinterpret_cast<H>(p & lowBytes);
  // (p >> 8) & lowBytes, the high byte of each 16-bit lane shifted down.
  ga = reinterpret_cast<H>(p) >> 8;
}

template <int N>
inline typename Lanes<N>::U JoinV(typename Lanes<N>::H rb, typename Lanes<N>::H ga)
{
  using U = typename Lanes<N>::U;
  return reinterpret_cast<U>(rb) | (reinterpret_cast<U>(ga) << 8);
}

// A texel coordinate addressed as FusedSpan states.
template <int N>
inline typename Lanes<N>::I TexelIndexV(typename Lanes<N>::I texel, uint32_t mask, int size)
{
  using I = typename Lanes<N>::I;
  I i = texel & static_cast<int32_t>(mask);
  i = i > 0 ? i : I{};
  return i < size - 1 ? i : I{} + (size - 1);
}

template <int N>
inline typename Lanes<N>::U GatherIndexed(const uint32_t* texels, typename Lanes<N>::I index)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8)
    return reinterpret_cast<typename Lanes<N>::U>(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(texels), reinterpret_cast<__m256i>(index), 4));
#endif
  typename Lanes<N>::U t;
  for (int k = 0; k < N; ++k)
    t[k] = texels[index[k]];
  return t;
}

// An alpha sheet's texels at the indices: its bytes as coverage of white,
// (255, 255, 255, b), the texels a white picture with that alpha holds.
template <int N>
inline typename Lanes<N>::U GatherAlpha(const uint8_t* bytes, typename Lanes<N>::I index)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8) // a word at each byte: the storage has room past the last one
    return (reinterpret_cast<typename Lanes<N>::U>(_mm256_i32gather_epi32(
                reinterpret_cast<const int*>(bytes), reinterpret_cast<__m256i>(index), 1))
            << 24) |
           0x00FFFFFFu;
#endif
  typename Lanes<N>::U t;
  for (int k = 0; k < N; ++k)
    t[k] = (uint32_t{bytes[index[k]]} << 24) | 0x00FFFFFFu;
  return t;
}

template <int N>
inline bool AllTrue(typename Lanes<N>::I mask); // below

#if defined(SR_SPAN_KERNELS_AVX2)
// The texels at index and index + 1 for eight lanes through two 64-bit
// gathers: half the elements of two 32-bit ones.
template <class U, class I>
inline void GatherPairs(const uint32_t* texels, I index, U& left, U& right)
{
  const auto* base = reinterpret_cast<const long long*>(texels);
  const __m256i i = reinterpret_cast<__m256i>(index);
  const __m256 lo = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_castsi256_si128(i), 4));
  const __m256 hi = _mm256_castsi256_ps(_mm256_i32gather_epi64(base, _mm256_extracti128_si256(i, 1), 4));
  // The shuffles leave the lanes in the order 0 1 4 5 2 3 6 7; the
  // permutation puts them back.
  left = reinterpret_cast<U>(_mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0x88)), 0xD8));
  right = reinterpret_cast<U>(_mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(lo, hi, 0xDD)), 0xD8));
}
#endif

// The linearly filtered texels at fixed-point positions (see FusedSpan).
template <int N, bool Alpha = false>
inline typename Lanes<N>::U BilinearV(const FusedSpan& f, typename Lanes<N>::I u, typename Lanes<N>::I v)
{
  using I = typename Lanes<N>::I;
  using U = typename Lanes<N>::U;
  const int width = f.width, height = f.height;
  u -= 0x8000;
  v -= 0x8000;
  const I x0 = TexelIndexV<N>(u >> 16, f.uMask, width), x1 = TexelIndexV<N>((u >> 16) + 1, f.uMask, width);
  const I y0 = TexelIndexV<N>(v >> 16, f.vMask, height) * width;
  const I y1 = TexelIndexV<N>((v >> 16) + 1, f.vMask, height) * width;
  const I wu = ((u & 0xFFFF) + 128) >> 8, wv = ((v & 0xFFFF) + 128) >> 8;
  const I w00 = (256 - wu) * (256 - wv), w10 = wu * (256 - wv), w01 = (256 - wu) * wv, w11 = wu * wv;
  U t00, t10, t01, t11;
  bool paired = false; // away from the edges, a texel's right neighbour is the next one
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8 && !Alpha) {
    paired = AllTrue<N>(x1 == x0 + 1);
    // A magnified row: the lanes' texels lie within eight of one row, read in
    // one load each and shuffled into place.
    const I within = x0 - x0[0];
    const bool oneRow = paired && AllTrue<N>((y0 == y0[0]) & (y1 == y1[0]));
    if (oneRow && x0[0] + 8 <= width && AllTrue<N>(reinterpret_cast<I>(reinterpret_cast<U>(within) < 7u))) {
      const __m256i top = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.texels + y0[0] + x0[0]));
      const __m256i bottom = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.texels + y1[0] + x0[0]));
      const __m256i left = reinterpret_cast<__m256i>(within), right = reinterpret_cast<__m256i>(within + 1);
      t00 = reinterpret_cast<U>(_mm256_permutevar8x32_epi32(top, left));
      t10 = reinterpret_cast<U>(_mm256_permutevar8x32_epi32(top, right));
      t01 = reinterpret_cast<U>(_mm256_permutevar8x32_epi32(bottom, left));
      t11 = reinterpret_cast<U>(_mm256_permutevar8x32_epi32(bottom, right));
    } else if (oneRow && x0[0] + 16 <= width &&
               AllTrue<N>(reinterpret_cast<I>(reinterpret_cast<U>(within) < 15u))) {
      // A row minified up to twice (a picture drawn a little smaller than
      // its texture): within sixteen texels, read in two loads each.
      auto pick = [](const uint32_t* p, I at) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 8));
        const __m256i index = reinterpret_cast<__m256i>(at); // permutations read its low three bits
        return reinterpret_cast<U>(_mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, index),
                                                      _mm256_permutevar8x32_epi32(high, index),
                                                      reinterpret_cast<__m256i>(at > 7)));
      };
      const uint32_t* const top = f.texels + y0[0] + x0[0];
      const uint32_t* const bottom = f.texels + y1[0] + x0[0];
      t00 = pick(top, within), t10 = pick(top, within + 1);
      t01 = pick(bottom, within), t11 = pick(bottom, within + 1);
    } else if (paired) {
      GatherPairs(f.texels, y0 + x0, t00, t10);
      GatherPairs(f.texels, y1 + x0, t01, t11);
    }
  }
#endif
  if constexpr (Alpha) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(f.texels);
    t00 = GatherAlpha<N>(bytes, y0 + x0), t10 = GatherAlpha<N>(bytes, y0 + x1);
    t01 = GatherAlpha<N>(bytes, y1 + x0), t11 = GatherAlpha<N>(bytes, y1 + x1);
  } else if (!paired) {
    t00 = GatherIndexed<N>(f.texels, y0 + x0), t10 = GatherIndexed<N>(f.texels, y0 + x1);
    t01 = GatherIndexed<N>(f.texels, y1 + x0), t11 = GatherIndexed<N>(f.texels, y1 + x1);
  }
  U out{};
  for (int shift = 0; shift < 32; shift += 8) {
    auto channel = [shift](U t) { return reinterpret_cast<I>((t >> shift) & 0xFF); };
    const I sum = channel(t00) * w00 + channel(t10) * w10 + channel(t01) * w01 + channel(t11) * w11;
    out |= reinterpret_cast<U>((sum + 32768) >> 16) << shift;
  }
  return out;
}

// BilinearV for a span along one texel row, magnified so that any kLaneGroup
// pixels cover at most two texel columns. The rule's sum factors as
// 256 × V(x0) + wu × (V(x1) − V(x0)), V a column's vertical blend, so each
// column's two terms are made once and a pixel costs one product a channel.
// The columns made stay for the next spans of a batch along the same texel
// rows (a wide quad's row comes as spans side by side, and its next rows
// mostly read the same texel rows).
template <int N>
class MagnifiedRow {
public:
  // False when the span is not such a row.
  bool Set(const FusedSpan& f)
  {
    const int64_t step = f.step[4];
    if (f.step[5] != 0 || step <= 0 || step * (kLaneGroup - 1) >= 65536)
      return false;
    const int64_t u0 = int64_t{f.start[4]} - 0x8000;
    const int64_t lastLane = RoundUpToLanes(f.count) - 1;
    const int32_t first = static_cast<int32_t>(u0 >> 16);
    const int64_t columns = ((u0 + lastLane * step) >> 16) - first + 1;
    if (columns > kSpanColumns)
      return false;
    const int32_t v = f.start[5] - 0x8000;
    const uint32_t* top = f.texels + Index(v >> 16, f.vMask, f.height) * f.width;
    const uint32_t* bottom = f.texels + Index((v >> 16) + 1, f.vMask, f.height) * f.width;
    const int32_t wv = ((v & 0xFFFF) + 128) >> 8;
    const bool same = top == m_top && bottom == m_bottom && wv == m_wv && f.uMask == m_uMask && f.width == m_width;
    // Column k's terms need the blends of columns k and k + 1; At reads one
    // column past the last.
    if (!same || first < m_first || first - m_first + columns >= kColumns) {
      m_top = top, m_bottom = bottom, m_wv = wv, m_uMask = f.uMask, m_width = f.width;
      m_first = first;
      m_made = 0;
      m_last = Blend(first);
    }
    const int64_t need = first - m_first + columns;
    for (; m_made < need; ++m_made) {
      const Channels blend = Blend(m_first + static_cast<int32_t>(m_made) + 1);
      m_base[m_made] = m_last * 256 + 32768;
      m_slope[m_made] = blend - m_last;
      m_last = blend;
    }
    return true;
  }

  // The texels at positions q = u − ½ texel (as BilinearV's), lane 0's the
  // leftmost, as red-blue and green-alpha halves (SplitV's).
  void At(typename Lanes<N>::I q, typename Lanes<N>::H& rb, typename Lanes<N>::H& ga) const
  {
    using I = typename Lanes<N>::I;
    using U = typename Lanes<N>::U;
    using H = typename Lanes<N>::H;
    const I whole = q >> 16;
    const int32_t column = whole[0];
    const int k = column - m_first;
    const I next = whole - column; // 1 in lanes in the column after lane 0's, else 0
    const I wu = ((q & 0xFFFF) + 128) >> 8;
    I y[4];
#if defined(SR_SPAN_KERNELS_AVX2)
    if constexpr (N == 8) {
      // Both columns' channels in one register each, every lane picking its
      // column's by a permutation.
      const I bases = LoadV<I>(&m_base[k]), slopes = LoadV<I>(&m_slope[k]);
      const I pick = next << 2;
      for (int c = 0; c < 4; ++c) {
        const __m256i lanes = reinterpret_cast<__m256i>(pick | m_channel[c]);
        const I base = reinterpret_cast<I>(_mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(bases), lanes));
        const I slope = reinterpret_cast<I>(_mm256_permutevar8x32_epi32(reinterpret_cast<__m256i>(slopes), lanes));
        y[c] = base + slope * wu;
      }
    } else
#endif
    {
      for (int c = 0; c < 4; ++c) {
        const I base = next ? I{} + m_base[k + 1][c] : I{} + m_base[k][c];
        const I slope = next ? I{} + m_slope[k + 1][c] : I{} + m_slope[k][c];
        y[c] = base + slope * wu;
      }
    }
    // Each sum is at least 0 and its high half at most 255: the high halves
    // are the channels, in place for the upper one of each pair.
    rb = reinterpret_cast<H>((reinterpret_cast<U>(y[0]) >> 16) | (reinterpret_cast<U>(y[2]) & m_high));
    ga = reinterpret_cast<H>((reinterpret_cast<U>(y[1]) >> 16) | (reinterpret_cast<U>(y[3]) & m_high));
  }

private:
  typedef int32_t Channels __attribute__((vector_size(16)));

  static int32_t Index(int32_t texel, uint32_t mask, int size)
  {
    return std::clamp(texel & static_cast<int32_t>(mask), 0, size - 1);
  }
  // Texel column x's vertical blend, by channel (red, green, blue, alpha).
  Channels Blend(int32_t x) const
  {
    auto channels = [](uint32_t t) {
#if defined(__SSE2__)
      const __m128i zero = _mm_setzero_si128();
      return reinterpret_cast<Channels>(
          _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(t)), zero), zero));
#else
      typedef uint8_t Bytes __attribute__((vector_size(4)));
      return __builtin_convertvector(LoadV<Bytes>(&t), Channels);
#endif
    };
    const int32_t i = Index(x, m_uMask, m_width);
    return channels(m_top[i]) * (256 - m_wv) + channels(m_bottom[i]) * m_wv;
  }

  // Columns a span may cover: kSpanMax pixels at the least magnification;
  // the columns kept, by column from m_first, then channel.
  static constexpr int kSpanColumns = kSpanMax / (kLaneGroup - 1) + 3;
  static constexpr int kColumns = 64;
  static_assert(kColumns > kSpanColumns);
  const uint32_t* m_top = nullptr;
  const uint32_t* m_bottom = nullptr;
  int32_t m_wv = -1;
  uint32_t m_uMask = 0;
  int m_width = 0;
  int32_t m_first = 0;
  int64_t m_made = 0; // columns whose terms are made
  Channels m_last{};  // the blend of column m_first + m_made
  Channels m_base[kColumns + 1], m_slope[kColumns + 1];
  // Constants At reads from here rather than making them on every call.
  typename Lanes<N>::I m_channel[4] = {Pinned(typename Lanes<N>::I{} + 0), Pinned(typename Lanes<N>::I{} + 1),
                                       Pinned(typename Lanes<N>::I{} + 2), Pinned(typename Lanes<N>::I{} + 3)};
  typename Lanes<N>::U m_high = Pinned(typename Lanes<N>::U{} + 0xFFFF0000u);
};

// Whether every lane of a comparison's result is true.
template <int N>
inline bool AllTrue(typename Lanes<N>::I mask)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8)
    return _mm256_movemask_epi8(reinterpret_cast<__m256i>(mask)) == -1;
#endif
#if defined(__SSE2__)
  if constexpr (N == 4)
    return _mm_movemask_epi8(reinterpret_cast<__m128i>(mask)) == 0xFFFF;
#endif
  for (int k = 0; k < N; ++k)
    if (!mask[k])
      return false;
  return true;
}

// Whether the bits under mask are all set, or all clear, in every lane.
template <int N>
inline bool AllSet(typename Lanes<N>::U v, typename Lanes<N>::U mask)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8)
    return _mm256_testc_si256(reinterpret_cast<__m256i>(v), reinterpret_cast<__m256i>(mask));
#endif
  return AllTrue<N>(reinterpret_cast<typename Lanes<N>::I>((v & mask) == mask));
}

template <int N>
inline bool AllClear(typename Lanes<N>::U v, typename Lanes<N>::U mask)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8)
    return _mm256_testz_si256(reinterpret_cast<__m256i>(v), reinterpret_cast<__m256i>(mask));
#endif
  return AllTrue<N>(reinterpret_cast<typename Lanes<N>::I>((v & mask) == 0));
}

// The fused loops' constants, made once a call and kept in registers. The
// constructor is written out: an implicit one would not be compiled for the
// including file's instruction set, and would call Pinned.
template <int N>
struct FusedConstants {
  using U = typename Lanes<N>::U;
  using H = typename Lanes<N>::H;
  FusedConstants()
    : lowBytes(Pinned(U{} + 0x00FF00FFu)), rgbBits(Pinned(U{} + 0x00FFFFFFu)), alphaBits(Pinned(U{} + 0x00FF0000u)),
      alphaTop(Pinned(U{} + 0xFF000000u)), k255(Pinned(H{} + 255)), k128(Pinned(H{} + 128)), k257(Pinned(H{} + 257))
  {
  }
  U lowBytes, rgbBits;
  U alphaBits; // alpha's place in the green-alpha lanes
  U alphaTop;
  H k255, k128, k257;
};

// A green-alpha pair's alpha in both of its lanes.
template <int N>
inline typename Lanes<N>::H AlphaPairs(typename Lanes<N>::H ga)
{
#if defined(SR_SPAN_KERNELS_AVX2)
  if constexpr (N == 8) {
    // Byte indices counted within each 16 bytes; left for the compiler to
    // read from memory where registers run short.
    const __m256i pairs = _mm256_setr_epi32(0x80028002, 0x80068006, 0x800A800A, 0x800E800E, 0x80028002, 0x80068006,
                                            0x800A800A, 0x800E800E);
    return reinterpret_cast<typename Lanes<N>::H>(_mm256_shuffle_epi8(reinterpret_cast<__m256i>(ga), pairs));
  }
#endif
  const typename Lanes<N>::U a = reinterpret_cast<typename Lanes<N>::U>(ga) >> 16;
  return reinterpret_cast<typename Lanes<N>::H>(a | (a << 16));
}

// The blend of a group's source colour (SplitV's halves) over its
// destination d; Shortcut: alpha blending takes opaque and clear groups
// without the arithmetic, which would give the same.
template <int N, FusedBlend B, bool Shortcut>
inline __attribute__((always_inline)) typename Lanes<N>::U
FusedBlendOver(const FusedConstants<N>& k, typename Lanes<N>::H srb, typename Lanes<N>::H sga, typename Lanes<N>::U d)
{
  using U = typename Lanes<N>::U;
  using H = typename Lanes<N>::H;
  auto div255 = [&](H x) __attribute__((always_inline)) { return Div255V(x, k.k128, k.k257); };
  const U sa = reinterpret_cast<U>(sga) >> 16;
  const H saa = AlphaPairs<N>(sga);
  H drb, dga;
  SplitV<N>(d, drb, dga, k.lowBytes);
  if constexpr (B == FusedBlend::Overwrite) {
    return JoinV<N>(srb, sga);
  } else if constexpr (B == FusedBlend::Alpha) {
    if constexpr (Shortcut) {
      if (AllSet<N>(reinterpret_cast<U>(sga), k.alphaBits))
        return JoinV<N>(srb, sga);
      if (AllClear<N>(reinterpret_cast<U>(sga), k.alphaBits))
        return d & k.rgbBits;
    }
    // Alpha lanes blend the source's by 255 over the destination's by 0,
    // which gives the source's exactly.
    const H sgaa = saa | reinterpret_cast<H>(k.alphaBits);
    return JoinV<N>(div255(srb * saa + drb * (k.k255 - saa)), div255(sga * sgaa + dga * (k.k255 - sgaa)));
  } else if constexpr (B == FusedBlend::Additive) {
    return (JoinV<N>(Min255V<N>(drb + div255(srb * saa)), Min255V<N>(dga + div255(sga * saa))) & k.rgbBits) |
           (sa << 24);
  } else {
    const H inv = k.k255 - saa;
    return JoinV<N>(Min255V<N>(srb + div255(drb * inv)), Min255V<N>(sga + div255(dga * inv)));
  }
}

// A group of untinted texels t over its destination d. Wholly opaque or
// wholly clear groups, common in sprites, come out exactly as the texels or
// the destination with alpha 0.
template <int N, FusedBlend B>
inline __attribute__((always_inline)) typename Lanes<N>::U WhiteTexelsOver(const FusedConstants<N>& k,
                                                                           typename Lanes<N>::U t,
                                                                           typename Lanes<N>::U d)
{
  if constexpr (B == FusedBlend::Alpha) {
    if (AllSet<N>(t, k.alphaTop))
      return t;
    if (AllClear<N>(t, k.alphaTop))
      return d & k.rgbBits;
  }
  typename Lanes<N>::H srb, sga;
  SplitV<N>(t, srb, sga, k.lowBytes);
  return FusedBlendOver<N, B, false>(k, srb, sga, d);
}

// The last, partial group of a span from row + i to count: in place when
// the target row goes on for room pixels (the texels past the span are
// written back unchanged, and rows are never shared between threads), else
// through a small buffer. draw(d) is the group's texels over d.
template <int N, class Draw>
inline __attribute__((always_inline)) void StoreLastGroup(uint32_t* row, int i, int count, int room,
                                                          typename Lanes<N>::I ramp, Draw draw)
{
  using U = typename Lanes<N>::U;
  const int rest = count - i;
  if (i + N <= room) {
    const U d = LoadV<U>(row + i);
    StoreV(row + i, ramp < rest ? draw(d) : d);
  } else {
    uint32_t tail[N] = {};
    std::memcpy(tail, row + i, static_cast<size_t>(rest) * 4);
    StoreV(tail, draw(LoadV<U>(tail)));
    std::memcpy(row + i, tail, static_cast<size_t>(rest) * 4);
  }
}

// See FusedSpan (SpanKernelTable.h) for the arithmetic. Alpha: the texels
// are an alpha sheet's bytes (FusedSpan::texels), read as GatherAlpha's,
// without the row shortcuts below, which read words.
template <int N, bool Textured, bool Tinted, FusedBlend B, bool Linear = false, bool Alpha = false>
void FusedSpanLoop(const FusedSpan* spans, int spanCount)
{
  using L = Lanes<N>;
  using U = typename L::U;
  using I = typename L::I;
  using H = typename L::H;
  const I ramp = Ramp<N>();
  const FusedConstants<N> k;
  const U lowBytes = k.lowBytes;
  const H k255 = k.k255, k128 = k.k128;
  auto div255 = [&](H x) __attribute__((always_inline)) { return Div255V(x, k128, k.k257); };
  // Its columns serve the batch's spans along the same texel rows.
  struct NoMagnifiedRow {};
  std::conditional_t<Textured && Linear && !Alpha, MagnifiedRow<N>, NoMagnifiedRow> magnified;
  for (int s = 0; s < spanCount; ++s) {
    if constexpr (Textured && Linear) {
      // Runs of spans that read whole texels go to the point-sampled loop.
      int run = s;
      while (run < spanCount && LinearReadsWholeTexels(spans[run]))
        ++run;
      if (run > s) {
        FusedSpanLoop<N, Textured, Tinted, B, false, Alpha>(spans + s, run - s);
        s = run - 1;
        continue;
      }
    }
    // The spans' rows were fetched as they were queued.
    const FusedSpan& f = spans[s];
    // Locals, so that stores to the row are not taken to change them.
    I color[4], u{}, v{}, colorStep[4];
    I q{}, qStep{}; // u − ½ texel at the next group of a magnified row, and its step
    for (int c = 0; c < 4; ++c) {
      color[c] = f.start[c] + ramp * f.step[c];
      colorStep[c] = I{} + N * f.step[c];
    }
    const uint32_t* const texels = f.texels;
    const int width = f.width, height = f.height;
    const uint32_t uMask = f.uMask, vMask = f.vMask, keep = f.keep;
    // A texel row read one texel per pixel within its bounds (an unscaled,
    // unrotated sprite): the texels are consecutive and groups lying wholly
    // inside the row need no gather. Linearly filtered (such a sprite moved
    // by fractions of a pixel), each texel blends with the next by one weight
    // wu into A = t0 × (256 − wu) + t1 × wu ≤ 65280, which 16-bit lanes hold.
    // With the vertical weight 0 or 256 one row is read and the rule's sum is
    // 256 × A, so t = (A + 128) >> 8. Else the sum is (256 − wv) × A(top) +
    // wv × A(bottom) = 256 × X + Y, X and Y those blends of A's high and low
    // bytes, and t = (X + (Y >> 8) + 128) >> 8, again within 16 bits. The
    // groups from pixel pairBegin on whose texels lie inside the rows read
    // them from texel pairFirst + i on.
    const uint32_t* contiguous = nullptr;
    const uint32_t* pairBelow = nullptr; // the bottom row, when two are read
    int contiguousEnd = 0;
    int pairFirst = 0, pairBegin = 0;
    H pairLeft{}, pairRight{}, pairUp{}, pairDown{}; // 256 − wu, wu, 256 − wv, wv
    if constexpr (Textured && !Linear && !Alpha) {
      const int32_t first = f.start[4] >> 16;
      if (f.step[4] == 65536 && f.step[5] == 0 && first >= 0 && first < width) {
        int32_t texelRow = (f.start[5] >> 16) & static_cast<int32_t>(vMask); // as TexelIndexV
        texelRow = std::clamp(texelRow, 0, height - 1);
        contiguous = texels + static_cast<std::ptrdiff_t>(texelRow) * width + first;
        contiguousEnd = width - first;
      }
    } else if constexpr (Textured && !Alpha) {
      const int32_t qu = f.start[4] - 0x8000, qv = f.start[5] - 0x8000;
      const int32_t first = qu >> 16, wv = ((qv & 0xFFFF) + 128) >> 8;
      if (f.step[4] == 65536 && f.step[5] == 0 && first < width - 1) {
        auto texelRow = [&](int32_t y) { // as TexelIndexV
          y = std::clamp(y & static_cast<int32_t>(vMask), 0, height - 1);
          return texels + static_cast<std::ptrdiff_t>(y) * width;
        };
        contiguous = texelRow((qv >> 16) + (wv >> 8));
        if (wv != 0 && wv != 256) {
          pairBelow = texelRow((qv >> 16) + 1);
          pairUp = H{} + static_cast<uint16_t>(256 - wv);
          pairDown = H{} + static_cast<uint16_t>(wv);
        }
        contiguousEnd = width - 1 - first;
        pairFirst = first;
        pairBegin = std::max(0, -first);
        const int32_t wu = ((qu & 0xFFFF) + 128) >> 8;
        pairLeft = H{} + static_cast<uint16_t>(256 - wu);
        pairRight = H{} + static_cast<uint16_t>(wu);
      }
    }
    bool isMagnified = false;
    if constexpr (Textured && Linear && !Alpha)
      isMagnified = !contiguous && magnified.Set(f);
    auto blend = [&](H srb, H sga, U d) __attribute__((always_inline)) {
      return FusedBlendOver<N, B, Tinted || !Textured>(k, srb, sga, d);
    };
    // wholeRow: every group of the loop reads the contiguous texel row.
    auto pixels = [&](U d, int i, auto wholeRow) __attribute__((always_inline)) -> U {
      H crb{}, cga{};
      if constexpr (Tinted || !Textured) {
        U c8[4];
        for (int c = 0; c < 4; ++c) {
          I b = (color[c] + 0x8000) >> 16;
          b = b > 0 ? b : I{};
          c8[c] = reinterpret_cast<U>(b < 255 ? b : I{} + 255);
          color[c] += colorStep[c];
        }
        crb = reinterpret_cast<H>(c8[0] | (c8[2] << 16));
        cga = reinterpret_cast<H>(c8[1] | (c8[3] << 16));
      }
      H srb, sga;
      if constexpr (Textured && Linear && !Alpha) {
        // A magnified row's texels come as the blend takes them.
        if (isMagnified) {
          // A magnified row's groups all come here, one after the other.
          magnified.At(q, srb, sga);
          q += qStep;
          if constexpr (Tinted) {
            srb = div255(srb * crb);
            sga = div255(sga * cga);
          }
          return FusedBlendOver<N, B, true>(k, srb, sga, d); // shortcuts as below
        }
      }
      if constexpr (Textured) {
        U t;
        if (decltype(wholeRow)::value || (contiguous && i + N <= contiguousEnd && (!Linear || i >= pairBegin))) {
          if constexpr (Linear) {
            auto across = [&](const uint32_t* row, H& rb, H& ga) __attribute__((always_inline)) {
              const uint32_t* const pair = row + (pairFirst + i);
              H lrb, lga, rrb, rga;
              SplitV<N>(LoadV<U>(pair), lrb, lga, lowBytes);
              SplitV<N>(LoadV<U>(pair + 1), rrb, rga, lowBytes);
              rb = lrb * pairLeft + rrb * pairRight;
              ga = lga * pairLeft + rga * pairRight;
            };
            H rb, ga;
            across(contiguous, rb, ga);
            if (pairBelow) {
              H brb, bga;
              across(pairBelow, brb, bga);
              auto down = [&](H top, H bottom) __attribute__((always_inline)) {
                const H x = (top >> 8) * pairUp + (bottom >> 8) * pairDown;
                const H y = (top & k255) * pairUp + (bottom & k255) * pairDown;
                return (x + (y >> 8) + k128) >> 8;
              };
              t = JoinV<N>(down(rb, brb), down(ga, bga));
            } else {
              t = JoinV<N>((rb + k128) >> 8, (ga + k128) >> 8);
            }
          } else {
            t = LoadV<U>(contiguous + i);
          }
        } else if constexpr (Linear) {
          t = BilinearV<N, Alpha>(f, u + i * f.step[4], v + i * f.step[5]);
        } else {
          const I x = TexelIndexV<N>((u + i * f.step[4]) >> 16, uMask, width);
          const I y = TexelIndexV<N>((v + i * f.step[5]) >> 16, vMask, height);
          if constexpr (Alpha)
            t = GatherAlpha<N>(reinterpret_cast<const uint8_t*>(texels), y * width + x);
          else
            t = GatherIndexed<N>(texels, y * width + x);
        }
        if constexpr (!Tinted)
          return WhiteTexelsOver<N, B>(k, t, d);
        SplitV<N>(t, srb, sga, lowBytes);
        srb = div255(srb * crb);
        sga = div255(sga * cga);
      } else {
        srb = crb;
        sga = cga;
      }
      return blend(srb, sga, d);
    };
    const uint8_t* const alive = f.alive;
    uint32_t* const row = f.row;
    const int count = f.count;
    // out where the write mask and the alive pixels let it through, else d.
    auto merge = [&](int i, U out, U d) __attribute__((always_inline)) -> U {
      return alive ? Merge<N>(out, d, keep, alive + i) : (out & ~keep) | (d & keep);
    };
    auto group = [&](int i, U d) __attribute__((always_inline)) -> U {
      return merge(i, pixels(d, i, std::false_type{}), d);
    };
    int i = 0;
    const int whole = count & ~(N - 1); // pixels in full groups
    if constexpr (!Textured) {
      // A colour that does not change along the span (the usual flat fill) is
      // made once; the blend's source terms then stay out of the loop.
      if (f.step[0] == 0 && f.step[1] == 0 && f.step[2] == 0 && f.step[3] == 0) {
        uint32_t c8[4];
        for (int c = 0; c < 4; ++c)
          c8[c] = static_cast<uint32_t>(
              std::clamp(static_cast<int32_t>(static_cast<uint32_t>(f.start[c]) + 0x8000u) >> 16, 0, 255));
        const H crb = reinterpret_cast<H>(U{} + (c8[0] | (c8[2] << 16)));
        const H cga = reinterpret_cast<H>(U{} + (c8[1] | (c8[3] << 16)));
        if (!alive && keep == 0)
          for (; i < whole; i += N)
            StoreV(row + i, blend(crb, cga, LoadV<U>(row + i)));
        else
          for (; i < whole; i += N) {
            const U d = LoadV<U>(row + i);
            StoreV(row + i, merge(i, blend(crb, cga, d), d));
          }
        if (i == count)
          continue;
      }
    }
    if (!alive && keep == 0 && contiguous && whole <= contiguousEnd && pairBegin == 0) { // an unscaled sprite's row
      for (; i < whole; i += N)
        StoreV(row + i, pixels(LoadV<U>(row + i), i, std::true_type{}));
      if (i == count)
        continue;
    }
    // Only the other groups need the coordinates.
    if constexpr (Textured) {
      u = f.start[4] + ramp * f.step[4];
      v = f.start[5] + ramp * f.step[5];
      q = u - 0x8000;
      qStep = I{} + N * f.step[4];
    }
    if (!alive && keep == 0) // the common case, without the merge
      for (; i < whole; i += N)
        StoreV(row + i, pixels(LoadV<U>(row + i), i, std::false_type{}));
    else
      for (; i + N <= count; i += N)
        StoreV(row + i, group(i, LoadV<U>(row + i)));
    if (i == count)
      continue;
    StoreLastGroup<N>(row, i, count, f.room, ramp, [&](U d) __attribute__((always_inline)) { return group(i, d); });
  }
}

// One FusedRows' spans, as FusedSpanLoop<N, true, false, B> draws each of
// them; its first fetched rows are in the cache already. The first rows of
// the next one, if any, are fetched a row a row meanwhile.
template <int N, FusedBlend B>
inline __attribute__((always_inline)) void DrawRowsOf(const FusedConstants<N>& k, typename Lanes<N>::I ramp,
                                                      const FusedRows& r, int fetched, const FusedRows* next)
{
  using L = Lanes<N>;
  using U = typename L::U;
  const FusedSpan& f = r.span;
  // Groups of kLaneGroup read the texel row (ReadsTexelRows); after them,
  // groups as the span loop makes them: from the texel row while they lie
  // within, else gathered, the last partial one in place when the target
  // row goes on, else through a small buffer.
  const int count = f.count, whole = count & ~(kLaneGroup - 1);
  const int32_t first = f.start[4] >> 16;
  const int width = f.width;
  auto texelsAt = [&](const uint32_t* texels, int i) __attribute__((always_inline)) {
    return i + N <= width - first ? LoadV<U>(texels + first + i)
                                  : GatherIndexed<N>(texels, TexelIndexV<N>(ramp + (first + i), f.uMask, width));
  };
  // Rows are fetched a few ahead of the one drawn (a sprite's lie apart),
  // each by its cache lines.
  constexpr int kAhead = 4;
  const int rows = r.rows;
  const std::ptrdiff_t pitch = r.pitch;
  // A cache line every 16 texels and the last: each line the row meets.
  auto fetch = [count](const uint32_t* row) __attribute__((always_inline)) {
    __builtin_prefetch(row, 1);
    for (int i = 16; i < count; i += 16)
      __builtin_prefetch(row + i, 1);
    __builtin_prefetch(row + count - 1, 1);
  };
  uint32_t* row = f.row;
  fetched = std::max(fetched, 0);
  for (int y = fetched; y < std::min(kAhead, rows); ++y)
    fetch(row + y * pitch);
  // The next one's row y fetched with this one's row y.
  const uint32_t* nextRow = next ? next->span.row : nullptr;
  const int nextRows = next ? std::min(next->rows, rows) : 0, nextLast = next ? next->span.count - 1 : 0;
  const bool nextWide = nextLast >= 16;
  // A texel row a row, stepping down or up the texture within its bounds
  // (no clamping, no wrapping): one pointer steps with them.
  const int32_t vStep = r.vStep, v0 = f.start[5];
  const int64_t rowFirst = v0 >> 16, rowLast = (int64_t{v0} + int64_t{vStep} * (rows - 1)) >> 16;
  const int64_t rowMost = f.vMask == ~0u ? f.height - 1 : std::min<int64_t>(f.height - 1, f.vMask);
  const bool stepping = (vStep == 65536 || vStep == -65536) && std::min(rowFirst, rowLast) >= 0 &&
                        std::max(rowFirst, rowLast) <= rowMost;
  const std::ptrdiff_t texelPitch = vStep > 0 ? width : -width;
  const uint32_t* texels = stepping ? f.texels + rowFirst * width : f.texels;
  int32_t v = v0;
  // Rows [fetchFrom, fetchEnd) fetch the one kAhead below them.
  const int fetchFrom = std::max(fetched - kAhead, 0), fetchEnd = std::max(rows - kAhead, fetchFrom);
  // Stepping or not, a loop each: nothing on a row is decided anew but
  // whether to fetch and how much is left after the whole groups. Rows of
  // exactly two groups (16-pixel sprites) have a loop of their own, with
  // nothing left after them.
  auto drawRows = [&](auto stepping, auto groups) __attribute__((always_inline)) {
    for (int y = 0; y < rows; ++y, row += pitch) {
      if (static_cast<unsigned>(y - fetchFrom) < static_cast<unsigned>(fetchEnd - fetchFrom))
        fetch(row + kAhead * pitch);
      if (y < nextRows) {
        __builtin_prefetch(nextRow, 1);
        if (nextWide)
          __builtin_prefetch(nextRow + 16, 1);
        __builtin_prefetch(nextRow + nextLast, 1);
        nextRow += pitch;
      }
      if constexpr (!stepping)
        texels = f.texels + static_cast<std::ptrdiff_t>(std::clamp((v >> 16) & static_cast<int32_t>(f.vMask), 0,
                                                                   f.height - 1)) * width;
      const uint32_t* const line = texels + first;
      int i = 0;
      if constexpr (groups > 0) {
        for (; i < groups * kLaneGroup; i += N)
          StoreV(row + i, WhiteTexelsOver<N, B>(k, LoadV<U>(line + i), LoadV<U>(row + i)));
      } else {
        for (; i < whole; i += N)
          StoreV(row + i, WhiteTexelsOver<N, B>(k, LoadV<U>(line + i), LoadV<U>(row + i)));
        if constexpr (N < kLaneGroup) // fewer lanes: whole groups of theirs may follow
          for (; i + N <= count; i += N)
            StoreV(row + i, WhiteTexelsOver<N, B>(k, texelsAt(texels, i), LoadV<U>(row + i)));
        if (i < count) {
          const U t = texelsAt(texels, i);
          StoreLastGroup<N>(row, i, count, f.room, ramp,
                            [&](U d) __attribute__((always_inline)) { return WhiteTexelsOver<N, B>(k, t, d); });
        }
      }
      if constexpr (stepping)
        texels += texelPitch;
      else
        v = static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(vStep));
    }
  };
  using Any = std::integral_constant<int, 0>;
  using Two = std::integral_constant<int, 2>;
  if (count == 2 * kLaneGroup && stepping)
    drawRows(std::true_type{}, Two{});
  else if (stepping)
    drawRows(std::true_type{}, Any{});
  else
    drawRows(std::false_type{}, Any{});
}

// A batch of FusedRows in order, sharing their constants. While one is
// drawn the first rows of the next are fetched, a line of each every 16
// pixels and the last, as far as the one drawn reaches down (narrow ones
// only: kNarrowWidth).
template <int N, FusedBlend B>
void FusedRowsLoop(const FusedRows* batch, int count)
{
  const FusedConstants<N> k;
  const typename Lanes<N>::I ramp = Ramp<N>();
  int fetched = batch[0].fetched;
  for (int i = 0; i < count; ++i) {
    const FusedRows* next = i + 1 < count && batch[i + 1].span.count <= kNarrowWidth ? &batch[i + 1] : nullptr;
    DrawRowsOf<N, B>(k, ramp, batch[i], fetched, next);
    fetched = next ? std::min(batch[i].rows, next->rows) : 0;
  }
}

// ---- The table --------------------------------------------------------------

template <int N, bool Textured, bool Tinted, bool Linear = false, bool Alpha = false, size_t... M>
constexpr void FillFused(FusedSpanFn* row, std::index_sequence<M...>)
{
  ((row[M] = FusedSpanLoop<N, Textured, Tinted, static_cast<FusedBlend>(M), Linear, Alpha>), ...);
}

template <int N, size_t... M>
constexpr void FillRows(FusedRowsFn* row, std::index_sequence<M...>)
{
  ((row[M] = FusedRowsLoop<N, static_cast<FusedBlend>(M)>), ...);
}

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
  constexpr auto blends = std::make_index_sequence<kFusedBlendCount>{};
  constexpr int point = static_cast<int>(Filter::Point), linear = static_cast<int>(Filter::Linear);
  FillFused<N, false, true>(table.colorOnly, blends);
  FillFused<N, true, false>(table.texturedWhite[point], blends);
  FillFused<N, true, true>(table.texturedTinted[point], blends);
  FillFused<N, true, false, true>(table.texturedWhite[linear], blends);
  FillFused<N, true, true, true>(table.texturedTinted[linear], blends);
  FillFused<N, true, false, false, true>(table.alphaWhite[point], blends);
  FillFused<N, true, true, false, true>(table.alphaTinted[point], blends);
  FillFused<N, true, false, true, true>(table.alphaWhite[linear], blends);
  FillFused<N, true, true, true, true>(table.alphaTinted[linear], blends);
  FillRows<N>(table.texelRows, blends);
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
