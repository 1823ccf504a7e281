#include "Platform/Gfx/Program.h"
#include "Platform/Gfx/Resources.h"
#include "Platform/Gfx/Simd.h"
#include "Platform/Gfx/Unorm.h"

#include <algorithm>
#include <cmath>

// Sampling runs in stages over the whole span (coordinates, texel fetch,
// unpacking, filtering), most of them four pixels at a time. Lanes past the
// span's count are computed too (their inputs are defined) and ignored.
namespace Platform::Gfx {
namespace {

// Floor that stays defined for any coordinate.
inline int FloorToInt(float x)
{
  x = x > -1073741824.0f ? x : -1073741824.0f;
  x = x < 1073741824.0f ? x : 1073741824.0f;
  const int t = static_cast<int>(x);
  return t - (x < static_cast<float>(t) ? 1 : 0);
}

inline int Wrap(int i, int n)
{
  const int m = i % n;
  return m < 0 ? m + n : m;
}

inline int Mirror(int i, int n)
{
  const int m = Wrap(i, 2 * n);
  return m < n ? m : 2 * n - 1 - m;
}

// Turns integer texel coordinates into in-range ones.
void Address(AddressMode mode, int* c, int count, int n)
{
  switch (mode) {
  case AddressMode::Clamp:
    for (int i = 0; i < count; i += Simd::kLanes) {
      Simd::I4 v = Simd::Load<Simd::I4>(c + i);
      v = v > 0 ? v : Simd::I4{};
      v = v < n - 1 ? v : Simd::I4{} + (n - 1);
      Simd::Store(c + i, v);
    }
    break;
  case AddressMode::Wrap:
    if ((n & (n - 1)) == 0) {
      for (int i = 0; i < count; i += Simd::kLanes)
        Simd::Store(c + i, Simd::Load<Simd::I4>(c + i) & (n - 1));
    } else {
      for (int i = 0; i < count; ++i)
        c[i] = Wrap(c[i], n);
    }
    break;
  case AddressMode::Mirror:
    for (int i = 0; i < count; ++i)
      c[i] = Mirror(c[i], n);
    break;
  }
}

void Unpack(const uint32_t* texels, int count, ColorSpan& out)
{
  using namespace Simd;
  for (int i = 0; i < count; i += kLanes) {
    const U4 t = Load<U4>(texels + i);
    Store(out.r + i, FromUnorm(t & 0xFF));
    Store(out.g + i, FromUnorm((t >> 8) & 0xFF));
    Store(out.b + i, FromUnorm((t >> 16) & 0xFF));
    Store(out.a + i, FromUnorm(t >> 24));
  }
}

// out = out + (other − out) × t, per pixel.
void Lerp(float* out, const float* other, const float* t, int count)
{
  using namespace Simd;
  for (int i = 0; i < count; i += kLanes) {
    const F4 a = Load<F4>(out + i);
    Store(out + i, a + (Load<F4>(other + i) - a) * Load<F4>(t + i));
  }
}

void Lerp(ColorSpan& out, const ColorSpan& other, const float* t, int count)
{
  Lerp(out.r, other.r, t, count);
  Lerp(out.g, other.g, t, count);
  Lerp(out.b, other.b, t, count);
  Lerp(out.a, other.a, t, count);
}

void Fetch(const uint32_t* texels, int width, const int* x, const int* y, int count, uint32_t* out)
{
  for (int i = 0; i < count; ++i)
    out[i] = texels[static_cast<size_t>(y[i]) * width + x[i]];
}

void SampleLevel(const Texture& texture, int level, const SamplerDesc& desc, const float* u, const float* v, int count,
                 ColorSpan& out)
{
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  count = Simd::RoundUp(count);
  int x0[kSpanMax], y0[kSpanMax];
  uint32_t fetched[kSpanMax];
  if (desc.filter == Filter::Point) {
    for (int i = 0; i < count; i += Simd::kLanes) {
      Simd::Store(x0 + i, Simd::FloorToInt(Simd::Load<Simd::F4>(u + i) * fw));
      Simd::Store(y0 + i, Simd::FloorToInt(Simd::Load<Simd::F4>(v + i) * fh));
    }
    Address(desc.addressU, x0, count, w);
    Address(desc.addressV, y0, count, h);
    Fetch(texels, w, x0, y0, count, fetched);
    Unpack(fetched, count, out);
    return;
  }
  int x1[kSpanMax], y1[kSpanMax];
  float tx[kSpanMax], ty[kSpanMax];
  for (int i = 0; i < count; i += Simd::kLanes) {
    using namespace Simd;
    const F4 fx = Load<F4>(u + i) * fw - 0.5f, fy = Load<F4>(v + i) * fh - 0.5f;
    const I4 ix = Simd::FloorToInt(fx), iy = Simd::FloorToInt(fy);
    Store(x0 + i, ix);
    Store(y0 + i, iy);
    Store(x1 + i, ix + 1);
    Store(y1 + i, iy + 1);
    Store(tx + i, fx - __builtin_convertvector(ix, F4));
    Store(ty + i, fy - __builtin_convertvector(iy, F4));
  }
  Address(desc.addressU, x0, count, w);
  Address(desc.addressU, x1, count, w);
  Address(desc.addressV, y0, count, h);
  Address(desc.addressV, y1, count, h);
  ColorSpan other, bottom;
  Fetch(texels, w, x0, y0, count, fetched);
  Unpack(fetched, count, out);
  Fetch(texels, w, x1, y0, count, fetched);
  Unpack(fetched, count, other);
  Lerp(out, other, tx, count);
  Fetch(texels, w, x0, y1, count, fetched);
  Unpack(fetched, count, bottom);
  Fetch(texels, w, x1, y1, count, fetched);
  Unpack(fetched, count, other);
  Lerp(bottom, other, tx, count);
  Lerp(out, bottom, ty, count);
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
  const float lod = LevelOfDetail(span, uVarying, vVarying, texture);
  if (desc.filter == Filter::Point) {
    SampleLevel(texture, std::clamp(FloorToInt(lod + 0.5f), 0, last), desc, u, v, count, out);
    return;
  }
  if (lod <= 0.0f || FloorToInt(lod) >= last) {
    SampleLevel(texture, lod <= 0.0f ? 0 : last, desc, u, v, count, out);
    return;
  }
  // Between two levels: blend their samples.
  const int level = FloorToInt(lod);
  float t[kSpanMax];
  std::fill_n(t, kSpanMax, lod - static_cast<float>(level));
  ColorSpan upper;
  SampleLevel(texture, level, desc, u, v, count, out);
  SampleLevel(texture, level + 1, desc, u, v, count, upper);
  Lerp(out, upper, t, count);
}

} // namespace Platform::Gfx
