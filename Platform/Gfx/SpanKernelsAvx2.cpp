// The eight-lane span loops (and the screen blur's), compiled for AVX2 and
// used only on processors that have it. Every header is included before the
// target switch so that no shared inline code is compiled for AVX2.
#if defined(__x86_64__) || defined(__i386__)

#include "Platform/Gfx/BlurProgram.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>
#include <immintrin.h>
#include <type_traits>
#include <utility>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
#define SR_SPAN_KERNELS_AVX2 1
#include "Platform/Gfx/SpanKernels.h"
#include "Platform/Gfx/BlurKernel.h"

namespace Platform::Gfx {

const SpanKernelTable& MakeAvx2SpanKernels()
{
  static const SpanKernelTable table = MakeSpanKernelTable<8>();
  return table;
}

BlurSpanFn MakeAvx2BlurSpan() { return BlurSpanLoop<8>; }
BlurSpanFn MakeAvx2BlurStepSpan() { return BlurSpanLoop<8, true>; }
BlurRowFn MakeAvx2BlurRow() { return BlurRowLoop<8>; }

} // namespace Platform::Gfx

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

#endif
