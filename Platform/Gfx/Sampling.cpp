/*
 * Fills a ColorSpan with texture samples for one pixel span, taking the coordinates from two of
 * its varyings. A single level of detail, worked out from the span's gradients, holds for all its
 * pixels and picks the mip level, or the pair of levels to blend. The texel reading itself is left
 * to the kernel table's loops, chosen by filter and address modes.
 */
#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/SpanKernelTable.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gfx {
namespace {

// Floor that stays defined for any coordinate.
inline int FloorScalar(float x)
{
  // NaN fails this comparison and takes the lower bound, so the cast below only meets values an
  // int can hold.
  x = x > -1073741824.0f ? x : -1073741824.0f;
  x = x < 1073741824.0f ? x : 1073741824.0f;
  const int t = static_cast<int>(x);
  // The cast truncates toward zero, so −1.25 gives t = −1 and the comparison takes it down to −2.
  return t - (x < static_cast<float>(t) ? 1 : 0);
}

// out = out + (other − out) × t, per pixel.
void Lerp(ColorSpan& out, const ColorSpan& other, float t, int count)
{
  for (int i = 0; i < count; ++i) {
    out.r[i] += (other.r[i] - out.r[i]) * t;
    out.g[i] += (other.g[i] - out.g[i]) * t;
    out.b[i] += (other.b[i] - out.b[i]) * t;
    out.a[i] += (other.a[i] - out.a[i]) * t;
  }
}

void SampleLevel(const Texture& texture, int level, const SamplerDesc& desc, const float* u, const float* v, int count,
                 ColorSpan& out)
{
  const SpanKernelTable& kernels = SpanKernels();
  const auto& table = desc.filter == Filter::Point ? kernels.point : kernels.linear;
  // The loops run in whole groups: 13 pixels are sampled as 16, so u, v and out need room for the
  // rounded count.
  table[static_cast<int>(desc.addressU)][static_cast<int>(desc.addressV)](texture, level, u, v,
                                                                          RoundUpToLanes(count), out);
}

// Level of detail from the texture-coordinate gradients.
float LevelOfDetail(const Texture& texture, float dudx, float dvdx, float dudy, float dvdy)
{
  const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
  const float dux = dudx * w, dvx = dvdx * h;
  const float duy = dudy * w, dvy = dvdy * h;
  const float rho2 = std::max(dux * dux + dvx * dvx, duy * duy + dvy * dvy);
  // Halving the log of the squared length saves a square root: 4 texels a pixel gives rho2 = 16
  // and level 2. Zero gradients skip the log; magnification gives a negative result.
  return rho2 > 0.0f ? 0.5f * std::log2(rho2) : 0.0f;
}

} // namespace

int PointSampleLevel(const Texture& texture, float dudx, float dvdx, float dudy, float dvdy)
{
  const int last = texture.LevelCount() - 1;
  if (last == 0)
    return 0;
  return std::clamp(FloorScalar(LevelOfDetail(texture, dudx, dvdx, dudy, dvdy) + 0.5f), 0, last);
}

int LinearSampleLevel(const Texture& texture, float dudx, float dvdx, float dudy, float dvdy)
{
  const int last = texture.LevelCount() - 1;
  if (last == 0)
    return 0;
  const float lod = LevelOfDetail(texture, dudx, dvdx, dudy, dvdy);
  if (lod <= 0.0f)
    return 0;
  // −1 is returned only for 0 < lod with floor(lod) < last, which SampleSpan relies on to read
  // level + 1.
  return FloorScalar(lod) >= last ? last : -1;
}

void SampleSpan(const PixelSpan& span, int slot, int uVarying, int vVarying, ColorSpan& out)
{
  const int count = span.count;
  const TextureBinding& binding = span.textures[slot];
  if (!binding.texture) {
    std::fill_n(out.r, count, 0.0f);
    std::fill_n(out.g, count, 0.0f);
    std::fill_n(out.b, count, 0.0f);
    std::fill_n(out.a, count, 0.0f);
    return;
  }
  const Texture& texture = *binding.texture;
  const SamplerDesc desc = binding.sampler ? binding.sampler->desc : SamplerDesc{};
  const float* u = span.varying[uVarying];
  const float* v = span.varying[vVarying];
  const int last = texture.LevelCount() - 1;
  if (last == 0) {
    SampleLevel(texture, 0, desc, u, v, count, out);
    return;
  }
  const float dudx = span.gradX[uVarying], dvdx = span.gradX[vVarying];
  const float dudy = span.gradY[uVarying], dvdy = span.gradY[vVarying];
  if (desc.filter == Filter::Point) {
    SampleLevel(texture, PointSampleLevel(texture, dudx, dvdx, dudy, dvdy), desc, u, v, count, out);
    return;
  }
  const int single = LinearSampleLevel(texture, dudx, dvdx, dudy, dvdy);
  if (single >= 0) {
    SampleLevel(texture, single, desc, u, v, count, out);
    return;
  }
  // Between two levels: blend their samples.
  const float lod = LevelOfDetail(texture, dudx, dvdx, dudy, dvdy);
  const int level = FloorScalar(lod);
  ColorSpan upper;
  SampleLevel(texture, level, desc, u, v, count, out);
  SampleLevel(texture, level + 1, desc, u, v, count, upper);
  // At lod 1.25, level 1 keeps three quarters of the weight and level 2 gets one quarter.
  Lerp(out, upper, lod - static_cast<float>(level), count);
}

} // namespace Platform::Gfx
