#pragma once
#include "Platform/Gfx/Program.h"

#include <cstdint>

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
// Their way for spans along one texel row that step a texel a pixel, alone:
// false, with nothing written, for every other span. For tests.
BlurSpanFn PortableBlurStepSpan();
BlurSpanFn Avx2BlurStepSpan();

} // namespace Platform::Gfx
