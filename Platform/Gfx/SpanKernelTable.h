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

// Fused spans: the common draws (vertex colour, optionally times a
// point-sampled texture, then one of these blends) run start to end in
// integers, with no float colour in between. The rounding, with every value a
// byte b standing for b / 255 and round(x / 255) exact (there are no ties):
//   source      s = round(t × c / 255) per channel, texel t, vertex colour c
//               (s = c without a texture; c = round(255 × colour) from the
//               16-bit fraction stepping below, clamped to [0, 255])
//   Overwrite   s
//   Alpha       (SrcAlpha, InvSrcAlpha; One, Zero):
//               rgb = round((s × sa + d × (255 − sa)) / 255), a = sa
//   Additive    (SrcAlpha, One; One, Zero):
//               rgb = min(255, d + round(s × sa / 255)), a = sa
//   Premultiplied (One, InvSrcAlpha; One, InvSrcAlpha):
//               rgba = min(255, s + round(d × (255 − sa) / 255))
// These are the float path's formulas rounded exactly once after the texel ×
// colour product, so the two paths agree except where float rounding lands
// the other side of a half.
//
// With linear filtering the texel t is itself a blend: for a position p (in
// 16-bit fixed point) q = p − ½ texel, the texels at floor(q) and floor(q) + 1
// on each axis, each axis's weight w = round(fraction(q) × 256), and
//   t = round(Σ texel × (256 − wu or wu) × (256 − wv or wv) / 65536)
// per channel. The weights' 8 bits keep it within a byte or so of the float
// path's bilinear value.
enum class FusedBlend : uint8_t { Overwrite, Alpha, Additive, Premultiplied };
inline constexpr int kFusedBlendCount = 4;

// One span of a fused draw. Colours are 255 × the value and texture
// coordinates are texel positions, both with 16 fraction bits, at the first
// pixel's centre and as steps per pixel; every lane's value must fit 32 bits.
struct FusedSpan {
  const uint8_t* alive = nullptr; // 1 = drawn; null: every pixel is
  uint32_t* row = nullptr;
  int count = 0;
  int room = 0;      // pixels from row to the end of the target's row
  uint32_t keep = 0; // destination bits the write mask protects
  // Red, green, blue and alpha (255 × the colour), then u and v.
  int32_t start[6] = {}, step[6] = {};
  // The level's stored texels (Texture::StoredTexels) and their sizes; for
  // the alpha loops, an 8-bit texture's bytes (Texture::Bytes), each the
  // alpha of a white texel.
  const uint32_t* texels = nullptr;
  int width = 0, height = 0;
  // A texel index is clamp(floor(position) & mask, 0, size − 1), size the
  // stored one: an all-ones mask clamps, the level's size − 1 wraps a
  // power-of-two level (and past the stored texels reads the last ones).
  uint32_t uMask = ~0u, vMask = ~0u;
};
// An axis's addressing as a FusedSpan mask; false for mirroring and for
// wrapping a size other than a power of two, which the fused loops cannot do.
inline bool FusedAddressMask(AddressMode mode, int size, uint32_t& mask)
{
  if (mode == AddressMode::Clamp)
    mask = ~0u;
  else if (mode == AddressMode::Wrap && (size & (size - 1)) == 0)
    mask = static_cast<uint32_t>(size - 1);
  else
    return false;
  return true;
}

// Whether linear filtering along the span reads each pixel's texel whole: at
// every pixel both weights round to 0 or 256, which puts all of the weight on
// the texel point sampling picks (floor(q) for a weight 0 is floor(p), and
// floor(q) + 1 for 256), so the point-sampled loop draws the same pixels.
// A texture drawn texel for texel at texel centres (or at a whole number of
// texels a pixel) is such a span.
inline bool LinearReadsWholeTexels(const FusedSpan& f)
{
  auto axis = [&f](int k) {
    // At pixel j, (fraction(q) + 128) mod 65536 = (r + j × d) mod 65536, d the
    // step's fraction taken within ±½; the weight is 0 or 256 where that is
    // below 256. Below at both ends of the span means below at every pixel
    // between, since no step is long enough to leave and come back.
    const int64_t r = (int64_t{f.start[k]} - 0x8000 + 128) & 0xFFFF;
    const int64_t d = static_cast<int16_t>(static_cast<uint16_t>(f.step[k]));
    const int64_t last = r + int64_t{f.count - 1} * d;
    return r < 256 && last >= 0 && last < 256;
  };
  return axis(4) && axis(5);
}

// Draws spans in order; a batch of them (a polygon's rows) costs less than
// one call each.
using FusedSpanFn = void (*)(const FusedSpan* spans, int count);

// An upright sprite's rows drawn one texel per pixel, untinted and point
// sampled: rows spans, the first one span and each next one pitch texels
// further down the target with v one step further (every other start value
// the same), drawn as the textured white loops draw those spans. Every
// row's whole groups read the texel row at u's texel on (ReadsTexelRows).
struct FusedRows {
  FusedSpan span;
  int rows = 0, pitch = 0;
  int32_t vStep = 0;
  int fetched = 0; // rows from the first already fetched into the cache
};
// A sprite at most this many pixels wide has its first rows fetched while
// the one before it is drawn; a wider one's would push out the rows being
// drawn.
inline constexpr int kNarrowWidth = 32;
// Draws a batch of them in order; fetched counts for the first only (each
// one's first rows are fetched while the one before it is drawn).
using FusedRowsFn = void (*)(const FusedRows* batch, int count);

// Whether a span without pixel or channel masks reads its whole groups from
// one texel row, u's texel on: one texel per pixel across, none down.
inline bool ReadsTexelRows(const FusedSpan& f)
{
  const int32_t first = f.start[4] >> 16;
  return !f.alive && f.keep == 0 && f.step[4] == 65536 && f.step[5] == 0 && first >= 0 &&
         first <= f.width - (f.count & ~(kLaneGroup - 1)) && first < f.width;
}

struct SpanKernelTable {
  BlendSpanFn blend[kFixedBlendCount]; // in the order of kFixedBlendModes
  BlendSpanFn overwrite;               // blending off
  LevelSampler point[3][3];            // by address mode U, V
  LevelSampler linear[3][3];
  // By FusedBlend; colour only, textured with a white colour (the product is
  // skipped: it is exact), textured and tinted, the textured ones by Filter.
  FusedSpanFn colorOnly[kFusedBlendCount];
  FusedSpanFn texturedWhite[2][kFusedBlendCount];
  FusedSpanFn texturedTinted[2][kFusedBlendCount];
  // The same with an alpha sheet's bytes for texels (see FusedSpan::texels).
  FusedSpanFn alphaWhite[2][kFusedBlendCount];
  FusedSpanFn alphaTinted[2][kFusedBlendCount];
  // By FusedBlend: texturedWhite[Point]'s over rows.
  FusedRowsFn texelRows[kFusedBlendCount];
};

// The mip level point sampling reads for texture-coordinate gradients (per
// pixel along x and y, in texture units).
int PointSampleLevel(const Texture& texture, float dudx, float dvdx, float dudy, float dvdy);
// The one mip level linear filtering reads for such gradients; −1 when it
// blends two.
int LinearSampleLevel(const Texture& texture, float dudx, float dvdx, float dudy, float dvdy);

// The table for this processor: one of the two below.
const SpanKernelTable& SpanKernels();
const SpanKernelTable& PortableSpanKernels(); // four lanes, any processor
const SpanKernelTable* Avx2SpanKernels();     // eight lanes; null without AVX2

} // namespace Platform::Gfx
