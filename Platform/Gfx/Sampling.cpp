#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <cmath>

namespace Platform::Gfx {
namespace {

// Keeps float-to-int conversions defined for any coordinate.
inline int FloorToInt(float x)
{
  x = std::clamp(x, -1073741824.0f, 1073741824.0f);
  return static_cast<int>(std::floor(x));
}

template <AddressMode Mode>
inline int Address(int i, int n)
{
  if constexpr (Mode == AddressMode::Clamp) {
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
  } else if constexpr (Mode == AddressMode::Wrap) {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(n))
      return i;
    const int m = i % n;
    return m < 0 ? m + n : m;
  } else {
    const int period = 2 * n;
    int m = i % period;
    if (m < 0)
      m += period;
    return m < n ? m : period - 1 - m;
  }
}

inline Float4 Lerp(const Float4& a, const Float4& b, float t)
{
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

template <Filter F, AddressMode U, AddressMode V>
void SampleLevel(const Texture& texture, int level, const float* u, const float* v, int count, Float4* out)
{
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; ++i) {
    if constexpr (F == Filter::Point) {
      const int x = Address<U>(FloorToInt(u[i] * fw), w);
      const int y = Address<V>(FloorToInt(v[i] * fh), h);
      out[i] = UnpackTexel(texels[static_cast<size_t>(y) * w + x]);
    } else {
      const float fx = u[i] * fw - 0.5f, fy = v[i] * fh - 0.5f;
      const int ix = FloorToInt(fx), iy = FloorToInt(fy);
      const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
      const int x0 = Address<U>(ix, w), x1 = Address<U>(ix + 1, w);
      const size_t row0 = static_cast<size_t>(Address<V>(iy, h)) * w;
      const size_t row1 = static_cast<size_t>(Address<V>(iy + 1, h)) * w;
      const Float4 top = Lerp(UnpackTexel(texels[row0 + x0]), UnpackTexel(texels[row0 + x1]), tx);
      const Float4 bottom = Lerp(UnpackTexel(texels[row1 + x0]), UnpackTexel(texels[row1 + x1]), tx);
      out[i] = Lerp(top, bottom, ty);
    }
  }
}

using LevelSampler = void (*)(const Texture&, int, const float*, const float*, int, Float4*);

template <Filter F, AddressMode U>
LevelSampler PickV(AddressMode v)
{
  switch (v) {
  case AddressMode::Wrap: return SampleLevel<F, U, AddressMode::Wrap>;
  case AddressMode::Mirror: return SampleLevel<F, U, AddressMode::Mirror>;
  default: return SampleLevel<F, U, AddressMode::Clamp>;
  }
}

template <Filter F>
LevelSampler PickU(AddressMode u, AddressMode v)
{
  switch (u) {
  case AddressMode::Wrap: return PickV<F, AddressMode::Wrap>(v);
  case AddressMode::Mirror: return PickV<F, AddressMode::Mirror>(v);
  default: return PickV<F, AddressMode::Clamp>(v);
  }
}

// Level of detail from the texture-coordinate gradients at the span.
float LevelOfDetail(const PixelSpan& span, int uVarying, int vVarying, const Texture& texture)
{
  const float w = static_cast<float>(texture.Width()), h = static_cast<float>(texture.Height());
  const float dux = span.gradX[uVarying] * w, dvx = span.gradX[vVarying] * h;
  const float duy = span.gradY[uVarying] * w, dvy = span.gradY[vVarying] * h;
  const float rho2 = std::max(dux * dux + dvx * dvx, duy * duy + dvy * dvy);
  return rho2 > 0.0f ? 0.5f * std::log2(rho2) : 0.0f;
}

} // namespace

void SampleSpan(const PixelSpan& span, int slot, int uVarying, int vVarying, Float4* out)
{
  const TextureBinding& binding = span.textures[slot];
  if (!binding.texture) {
    std::fill(out, out + span.count, Float4{});
    return;
  }
  const Texture& texture = *binding.texture;
  const SamplerDesc desc = binding.sampler ? binding.sampler->desc : SamplerDesc{};
  const LevelSampler sample = desc.filter == Filter::Point ? PickU<Filter::Point>(desc.addressU, desc.addressV)
                                                           : PickU<Filter::Linear>(desc.addressU, desc.addressV);
  const float* u = span.varying[uVarying];
  const float* v = span.varying[vVarying];
  const int last = texture.LevelCount() - 1;
  if (last == 0) {
    sample(texture, 0, u, v, span.count, out);
    return;
  }
  const float lod = LevelOfDetail(span, uVarying, vVarying, texture);
  if (desc.filter == Filter::Point) {
    sample(texture, std::clamp(FloorToInt(lod + 0.5f), 0, last), u, v, span.count, out);
    return;
  }
  if (lod <= 0.0f || FloorToInt(lod) >= last) {
    sample(texture, lod <= 0.0f ? 0 : last, u, v, span.count, out);
    return;
  }
  // Between two levels: blend their samples.
  const int level = FloorToInt(lod);
  const float t = lod - static_cast<float>(level);
  Float4 upper[kSpanMax];
  sample(texture, level, u, v, span.count, out);
  sample(texture, level + 1, u, v, span.count, upper);
  for (int i = 0; i < span.count; ++i)
    out[i] = Lerp(out[i], upper[i], t);
}

} // namespace Platform::Gfx
