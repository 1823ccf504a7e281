#pragma once
#include "Platform/Gfx/Program.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The screen blur's two forms. BlurShader_PS runs the integer one where the
// sampler allows it and the float one elsewhere; both are exposed so that
// tests can draw with either.
namespace Platform::Gfx {

// The reference: nine bilinear taps through SampleSpan, in float.
void BlurFloatPS(const PixelSpan& span);

// The same filter in integers; false, with nothing written, when the sampler
// or the coordinates need the float form.
bool BlurIntegerPS(const PixelSpan& span);

// What the integer form keeps of a draw. A pixel at texel position p (16.16
// fixed point) has taps at p − o, p and p + o on each axis, o the amount in
// texels; each tap reads the two texels around it as FusedSpan's linear
// filtering does (8-bit weights w and 256 − w, the same addressing), times the
// tent's 1, 2, 1. Per channel the 36 texels' weighted sum is rounded once,
// t = round(Σ / 2^20), and the colour is t / 255 times the vertex colour.
struct BlurDraw {
  const uint32_t* texels = nullptr;
  int width = 0, height = 0;         // of the stored texels (Texture::StoredTexels)
  uint32_t uMask = ~0u, vMask = ~0u; // as FusedSpan's
  int32_t ou = 0, ov = 0;            // the offsets o in 16.16
  float fw = 0, fh = 0;              // the level's size, coordinates to texels
  uint64_t draw = 0;                 // PixelSpan::draw; 0 keeps nothing between spans
};
// False, with nothing written, when a position lies out of the fixed-point
// range.
using BlurSpanFn = bool (*)(const BlurDraw& draw, const PixelSpan& span);
BlurSpanFn PortableBlurSpan(); // four lanes, any processor
BlurSpanFn Avx2BlurSpan();     // eight lanes; null without AVX2
// The same loops writing a draw without blending straight into the span's
// target row (PixelRowFunction); false, with nothing written, also where
// the span's vertex colour is not one colour.
using BlurRowFn = bool (*)(const BlurDraw& draw, const PixelSpan& span, uint32_t* row, uint32_t keep);
BlurRowFn PortableBlurRow();
BlurRowFn Avx2BlurRow(); // null without AVX2
// The integer form as a PixelRowFunction.
bool BlurIntegerRow(const PixelSpan& span, uint32_t* row, uint32_t keep);
// Their way for spans along one texel row that step a texel a pixel, alone:
// false, with nothing written, for every other span. For tests.
BlurSpanFn PortableBlurStepSpan();
BlurSpanFn Avx2BlurStepSpan();

// Row sums over the column taps kept from one span to the next by the
// integer loop (BlurKernel.h): a texel row serves the six pixel rows whose
// taps reach it. Kept for one draw (PixelSpan::draw), per target column and
// only while that column's texel position is the same. The sums are the
// draw's whichever thread made them, so the raster threads share a few
// caches, each held by one thread for a span at a time; a span that finds
// none free sums its rows itself. Their memory does not grow with the cores.
class BlurLineCache {
public:
  struct Row {
    uint64_t draw = 0;
    int32_t row = 0;
    int32_t* pu = nullptr; // kNone: nothing kept for the column
    int32_t* line[4] = {};
  };
  static constexpr int kRows = 16;  // more than the rows one pixel's taps span
  static constexpr int kShared = 2; // caches the threads share
  // Positions are within ±2^29 (kBlurMaxPosition), so this is never one.
  static constexpr int32_t kNone = INT32_MIN;

  // A free cache when wanted, held by the caller until it lets it go.
  class Held {
  public:
    explicit Held(bool wanted) : m_cache(wanted ? Hold() : nullptr) {}
    ~Held()
    {
      if (m_cache)
        m_cache->m_held.store(false, std::memory_order_release);
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    BlurLineCache* get() const { return m_cache; } // null when every cache is held

  private:
    BlurLineCache* m_cache;
  };

  // The row's sums for target columns x to x + count − 1, emptied when they
  // were kept for another draw or row.
  Row& Take(uint64_t draw, int32_t row, int x, int count);

  // The memory the shared caches hold, all together.
  static size_t SharedBytes();

private:
  static BlurLineCache* Hold();

  std::atomic<bool> m_held{false};
  std::unique_ptr<int32_t[]> m_storage; // kRows × 5 rows of m_columns
  size_t m_columns = 0;
  Row m_rows[kRows];
};

} // namespace Platform::Gfx
