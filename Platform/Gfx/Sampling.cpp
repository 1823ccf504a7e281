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
inline int FloorScalar(float x)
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

// Turns integer texel coordinates into in-range ones, four at a time.
template <AddressMode Mode>
inline Simd::I4 Address(Simd::I4 c, int n)
{
  if constexpr (Mode == AddressMode::Clamp) {
    c = c > 0 ? c : Simd::I4{};
    return c < n - 1 ? c : Simd::I4{} + (n - 1);
  } else {
    if (Mode == AddressMode::Wrap && (n & (n - 1)) == 0)
      return c & (n - 1);
    for (int k = 0; k < Simd::kLanes; ++k)
      c[k] = Mode == AddressMode::Wrap ? Wrap(c[k], n) : Mirror(c[k], n);
    return c;
  }
}

inline Simd::U4 Gather(const uint32_t* texels, int width, Simd::I4 x, Simd::I4 y)
{
  const Simd::I4 index = y * width + x; // below 2^28 for the largest textures
  Simd::U4 t;
  for (int k = 0; k < Simd::kLanes; ++k)
    t[k] = texels[index[k]];
  return t;
}

// Point sampling's texel along one axis. Clamping before the floor picks the
// same texel and turns the floor into a plain truncation.
template <AddressMode Mode>
inline Simd::I4 PointTexel(Simd::F4 t, int n)
{
  using namespace Simd;
  if constexpr (Mode == AddressMode::Clamp)
    return __builtin_convertvector(Min(Max(t, F4{}), F4{} + static_cast<float>(n - 1)), I4);
  else
    return Address<Mode>(FloorToInt(t), n);
}

inline void UnpackTo(Simd::U4 t, float* r, float* g, float* b, float* a)
{
  using namespace Simd;
  Store(r, FromUnorm(t & 0xFF));
  Store(g, FromUnorm((t >> 8) & 0xFF));
  Store(b, FromUnorm((t >> 16) & 0xFF));
  Store(a, FromUnorm(t >> 24));
}

inline Simd::F4 Lerp4(Simd::F4 a, Simd::F4 b, Simd::F4 t)
{
  return a + (b - a) * t;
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

template <AddressMode U, AddressMode V>
void SamplePoint(const Texture& texture, int level, const float* u, const float* v, int count, ColorSpan& out)
{
  using namespace Simd;
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += kLanes) {
    const I4 x = PointTexel<U>(Load<F4>(u + i) * fw, w);
    const I4 y = PointTexel<V>(Load<F4>(v + i) * fh, h);
    UnpackTo(Gather(texels, w, x, y), out.r + i, out.g + i, out.b + i, out.a + i);
  }
}

// Bilinear: the four texels around the sample point, weighted by its
// position between their centres.
template <AddressMode U, AddressMode V>
void SampleLinear(const Texture& texture, int level, const float* u, const float* v, int count, ColorSpan& out)
{
  using namespace Simd;
  const int w = texture.Width(level), h = texture.Height(level);
  const uint32_t* texels = texture.Texels(level);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int i = 0; i < count; i += kLanes) {
    const F4 fx = Load<F4>(u + i) * fw - 0.5f, fy = Load<F4>(v + i) * fh - 0.5f;
    const I4 ix = Simd::FloorToInt(fx), iy = Simd::FloorToInt(fy);
    const F4 tx = fx - __builtin_convertvector(ix, F4), ty = fy - __builtin_convertvector(iy, F4);
    const I4 x0 = Address<U>(ix, w), x1 = Address<U>(ix + 1, w);
    const I4 y0 = Address<V>(iy, h), y1 = Address<V>(iy + 1, h);
    float c[4][4][kLanes]; // corner, channel, lane
    const U4 corners[4] = {Gather(texels, w, x0, y0), Gather(texels, w, x1, y0), Gather(texels, w, x0, y1),
                           Gather(texels, w, x1, y1)};
    for (int k = 0; k < 4; ++k)
      UnpackTo(corners[k], c[k][0], c[k][1], c[k][2], c[k][3]);
    float* channels[4] = {out.r + i, out.g + i, out.b + i, out.a + i};
    for (int ch = 0; ch < 4; ++ch) {
      const F4 top = Lerp4(Load<F4>(c[0][ch]), Load<F4>(c[1][ch]), tx);
      const F4 bottom = Lerp4(Load<F4>(c[2][ch]), Load<F4>(c[3][ch]), tx);
      Store(channels[ch], Lerp4(top, bottom, ty));
    }
  }
}

using LevelSampler = void (*)(const Texture&, int, const float*, const float*, int, ColorSpan&);

template <Filter F, AddressMode U, AddressMode V>
constexpr LevelSampler Pick()
{
  if constexpr (F == Filter::Point)
    return SamplePoint<U, V>;
  else
    return SampleLinear<U, V>;
}

template <Filter F>
constexpr LevelSampler kSamplers[3][3] = {
    {Pick<F, AddressMode::Wrap, AddressMode::Wrap>(), Pick<F, AddressMode::Wrap, AddressMode::Mirror>(),
     Pick<F, AddressMode::Wrap, AddressMode::Clamp>()},
    {Pick<F, AddressMode::Mirror, AddressMode::Wrap>(), Pick<F, AddressMode::Mirror, AddressMode::Mirror>(),
     Pick<F, AddressMode::Mirror, AddressMode::Clamp>()},
    {Pick<F, AddressMode::Clamp, AddressMode::Wrap>(), Pick<F, AddressMode::Clamp, AddressMode::Mirror>(),
     Pick<F, AddressMode::Clamp, AddressMode::Clamp>()},
};

void SampleLevel(const Texture& texture, int level, const SamplerDesc& desc, const float* u, const float* v, int count,
                 ColorSpan& out)
{
  const auto& table = desc.filter == Filter::Point ? kSamplers<Filter::Point> : kSamplers<Filter::Linear>;
  table[static_cast<int>(desc.addressU)][static_cast<int>(desc.addressV)](texture, level, u, v, Simd::RoundUp(count),
                                                                          out);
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
    SampleLevel(texture, std::clamp(FloorScalar(lod + 0.5f), 0, last), desc, u, v, count, out);
    return;
  }
  if (lod <= 0.0f || FloorScalar(lod) >= last) {
    SampleLevel(texture, lod <= 0.0f ? 0 : last, desc, u, v, count, out);
    return;
  }
  // Between two levels: blend their samples.
  const int level = FloorScalar(lod);
  float t[kSpanMax];
  std::fill_n(t, kSpanMax, lod - static_cast<float>(level));
  ColorSpan upper;
  SampleLevel(texture, level, desc, u, v, count, out);
  SampleLevel(texture, level + 1, desc, u, v, count, upper);
  Lerp(out, upper, t, count);
}

} // namespace Platform::Gfx
