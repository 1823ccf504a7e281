/*
 * Picks the span kernel table on first use and keeps it: the AVX2 one where the CPU supports it,
 * else the four-lane one.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Platform/Gfx/SpanKernels.h"

namespace Platform::Gfx {

#if defined(__x86_64__) || defined(__i386__)
const SpanKernelTable& MakeAvx2SpanKernels(); // SpanKernelsAvx2.cpp
#endif

const SpanKernelTable& PortableSpanKernels()
{
  static const SpanKernelTable table = MakeSpanKernelTable<4>();
  return table;
}

// Null without AVX2 or off x86, so callers must test the result before dereferencing it.
const SpanKernelTable* Avx2SpanKernels()
{
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2"))
    return &MakeAvx2SpanKernels();
#endif
  return nullptr;
}

const SpanKernelTable& SpanKernels()
{
  static const SpanKernelTable& table = Avx2SpanKernels() ? *Avx2SpanKernels() : PortableSpanKernels();
  return table;
}

} // namespace Platform::Gfx
