#pragma once
#include "Platform/Gfx/Unorm.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Four lanes at a time through the compiler's vector extensions, for the
// span loops: the same operations as the scalar helpers of Unorm.h, lane by
// lane, so results are identical to the bit.
namespace Platform::Gfx::Simd {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using U4 = uint32_t __attribute__((vector_size(16)));

constexpr int kLanes = 4;

inline int RoundUp(int count)
{
  return (count + kLanes - 1) & ~(kLanes - 1);
}

template <class V, class T>
inline V Load(const T* p)
{
  V v;
  std::memcpy(&v, p, sizeof(V));
  return v;
}

template <class V, class T>
inline void Store(T* p, const V& v)
{
  std::memcpy(p, &v, sizeof(V));
}

// a > b ? a : b and a < b ? a : b, lane by lane (the SSE instructions have
// exactly these semantics, NaN and signed zeros included).
inline F4 Max(F4 a, F4 b)
{
#if defined(__SSE__)
  return reinterpret_cast<F4>(_mm_max_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
#else
  return a > b ? a : b;
#endif
}

inline F4 Min(F4 a, F4 b)
{
#if defined(__SSE__)
  return reinterpret_cast<F4>(_mm_min_ps(reinterpret_cast<__m128>(a), reinterpret_cast<__m128>(b)));
#else
  return a < b ? a : b;
#endif
}

inline F4 Clamp01(F4 v)
{
  return Min(Max(v, F4{} + 0.0f), F4{} + 1.0f); // NaN becomes 0
}

inline U4 ToUnorm(F4 v)
{
  return __builtin_convertvector(__builtin_convertvector(Clamp01(v) * 255.0f + 0.5f, I4), U4);
}

inline F4 FromUnorm(U4 bytes)
{
  return __builtin_convertvector(__builtin_convertvector(bytes, I4), F4) * kInv255;
}

inline U4 Pack(F4 r, F4 g, F4 b, F4 a)
{
  return ToUnorm(r) | (ToUnorm(g) << 8) | (ToUnorm(b) << 16) | (ToUnorm(a) << 24);
}

// Floor, defined for any value (NaN gives the lower bound).
inline I4 FloorToInt(F4 x)
{
  x = Min(Max(x, F4{} - 1073741824.0f), F4{} + 1073741824.0f);
  const I4 t = __builtin_convertvector(x, I4);
  return t + (x < __builtin_convertvector(t, F4)); // true lanes are -1
}

} // namespace Platform::Gfx::Simd
