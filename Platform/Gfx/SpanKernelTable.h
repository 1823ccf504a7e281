#pragma once
#include "Platform/Gfx/GfxTypes.h"
#include "Platform/Gfx/Program.h"

#include <cstdint>

// The span loops that carry most of the drawing work: blending into a row of
// the target and sampling a texture level. They exist in a four-lane form and,
// on processors with AVX2, an eight-lane form; both do the same arithmetic
// lane by lane, so the pixels never depend on which one runs.
namespace Platform::Gfx {

class Texture;

// Spans are computed in whole groups of this many pixels; lanes past a span's
// end carry defined values and are never written.
constexpr int kLaneGroup = 8;

inline int RoundUpToLanes(int count)
{
  return (count + kLaneGroup - 1) & ~(kLaneGroup - 1);
}

using BlendSpanFn = void (*)(const uint8_t* alive, const ColorSpan& src, uint32_t* row, int count,
                             const Float4& factor, uint32_t keepMask);
using LevelSampler = void (*)(const Texture& texture, int level, const float* u, const float* v, int count,
                              ColorSpan& out);

struct BlendMode {
  BlendFactor srcColor, destColor, srcAlpha, destAlpha;
};

// Blend modes with loops of their own (the ones in use); others take a
// slower general path.
inline constexpr BlendMode kFixedBlendModes[] = {
    {BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::Zero},
    {BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::One, BlendFactor::Zero},
    {BlendFactor::DestAlpha, BlendFactor::InvDestAlpha, BlendFactor::Zero, BlendFactor::One},
    {BlendFactor::DestAlpha, BlendFactor::One, BlendFactor::Zero, BlendFactor::One},
    {BlendFactor::BlendFactor, BlendFactor::InvBlendFactor, BlendFactor::One, BlendFactor::Zero},
    {BlendFactor::Zero, BlendFactor::Zero, BlendFactor::Zero, BlendFactor::Zero},
    {BlendFactor::DestAlpha, BlendFactor::Zero, BlendFactor::Zero, BlendFactor::One},
    {BlendFactor::One, BlendFactor::InvSrcAlpha, BlendFactor::One, BlendFactor::InvSrcAlpha},
    {BlendFactor::One, BlendFactor::One, BlendFactor::One, BlendFactor::One},
};
inline constexpr int kFixedBlendCount = sizeof(kFixedBlendModes) / sizeof(kFixedBlendModes[0]);

struct SpanKernelTable {
  BlendSpanFn blend[kFixedBlendCount]; // in the order of kFixedBlendModes
  BlendSpanFn overwrite;               // blending off
  LevelSampler point[3][3];            // by address mode U, V
  LevelSampler linear[3][3];
};

// The table for this processor: one of the two below.
const SpanKernelTable& SpanKernels();
const SpanKernelTable& PortableSpanKernels(); // four lanes, any processor
const SpanKernelTable* Avx2SpanKernels();     // eight lanes; null without AVX2

} // namespace Platform::Gfx
