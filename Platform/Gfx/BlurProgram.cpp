// The screen blur of the dialog background ("BlurShader_PS", drawn with the
// simple shader's vertex program): a 3 × 3 tent filter whose taps lie
// amount texels apart, times the vertex colour. Pixel constant buffer 0
// holds the amount, then the texel width and height. An amount of 0 copies
// the texture; the blur widens with the amount.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "Platform/Gfx/BlurProgram.h"
#include "Platform/Gfx/SpanKernels.h"

namespace Platform::Gfx {
namespace {

enum : int { kVarR = 0, kVarG, kVarB, kVarA, kVarU, kVarV };

constexpr int kN = 4;
using F = Lanes<kN>::F;
using I = Lanes<kN>::I;
using U = Lanes<kN>::U;

// Texel positions and offsets beyond these bounds take the float form, so
// that the 16.16 fixed-point sums below cannot overflow.
constexpr float kMaxPosition = 8192.0f, kMaxOffset = 4096.0f;

// An axis's addressing as a FusedSpan mask; false for mirroring and for
// wrapping a size other than a power of two.
bool AxisMask(AddressMode mode, int size, uint32_t& mask)
{
  if (mode == AddressMode::Clamp)
    mask = ~0u;
  else if (mode == AddressMode::Wrap && (size & (size - 1)) == 0)
    mask = static_cast<uint32_t>(size - 1);
  else
    return false;
  return true;
}

// One axis's three taps at p − o, p and p + o (texel positions in 16.16),
// each the pair of texels a bilinear read blends: their indices and their
// tent × bilinear weights, which sum to 1024.
inline void AxisTaps(I p, int32_t o, uint32_t mask, int size, I index[6], I weight[6])
{
  for (int d = 0; d < 3; ++d) {
    const I q = p + (d - 1) * o - 0x8000;
    const I w = ((q & 0xFFFF) + 128) >> 8;
    const int tent = d == 1 ? 2 : 1;
    index[2 * d] = TexelIndexV<kN>(q >> 16, mask, size);
    index[2 * d + 1] = TexelIndexV<kN>((q >> 16) + 1, mask, size);
    weight[2 * d] = tent * (256 - w);
    weight[2 * d + 1] = tent * w;
  }
}

} // namespace

void BlurFloatPS(const PixelSpan& s)
{
  const float amount = s.constants->Read<float>(0, 0);
  const float texelU = s.constants->Read<float>(0, 4), texelV = s.constants->Read<float>(0, 8);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i)
    out.r[i] = out.g[i] = out.b[i] = out.a[i] = 0.0f;

  float u[kSpanMax], v[kSpanMax];
  PixelSpan tap = s;
  tap.varying[kVarU] = u;
  tap.varying[kVarV] = v;
  ColorSpan sample;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const float weight = float((2 - (dx < 0 ? -dx : dx)) * (2 - (dy < 0 ? -dy : dy))) / 16.0f;
      for (int i = 0; i < s.count; ++i) {
        u[i] = s.varying[kVarU][i] + float(dx) * amount * texelU;
        v[i] = s.varying[kVarV][i] + float(dy) * amount * texelV;
      }
      SampleSpan(tap, 0, kVarU, kVarV, sample);
      for (int i = 0; i < s.count; ++i) {
        out.r[i] += weight * sample.r[i];
        out.g[i] += weight * sample.g[i];
        out.b[i] += weight * sample.b[i];
        out.a[i] += weight * sample.a[i];
      }
    }
  for (int i = 0; i < s.count; ++i) {
    out.r[i] *= s.varying[kVarR][i];
    out.g[i] *= s.varying[kVarG][i];
    out.b[i] *= s.varying[kVarB][i];
    out.a[i] *= s.varying[kVarA][i];
  }
}

// The nine taps' 36 texels weighted in integers (8-bit bilinear weights as
// the fused textured spans use, times the tent's), rounded once to a byte
// per channel, then times the vertex colour in float as the float form does.
bool BlurIntegerPS(const PixelSpan& s)
{
  const TextureBinding& binding = s.textures[0];
  if (!binding.texture)
    return false;
  const Texture& texture = *binding.texture;
  const SamplerDesc desc = binding.sampler ? binding.sampler->desc : SamplerDesc{};
  if (desc.filter != Filter::Linear)
    return false;
  const int level = LinearSampleLevel(texture, s.gradX[kVarU], s.gradX[kVarV], s.gradY[kVarU], s.gradY[kVarV]);
  if (level < 0)
    return false;
  const int width = texture.Width(level), height = texture.Height(level);
  uint32_t uMask = 0, vMask = 0;
  if (!AxisMask(desc.addressU, width, uMask) || !AxisMask(desc.addressV, height, vMask))
    return false;
  const float amount = s.constants->Read<float>(0, 0);
  const float offsetU = amount * s.constants->Read<float>(0, 4) * static_cast<float>(width);
  const float offsetV = amount * s.constants->Read<float>(0, 8) * static_cast<float>(height);
  if (!(std::fabs(offsetU) < kMaxOffset && std::fabs(offsetV) < kMaxOffset))
    return false;
  const auto ou = static_cast<int32_t>(std::floor(offsetU * 65536.0f + 0.5f));
  const auto ov = static_cast<int32_t>(std::floor(offsetV * 65536.0f + 0.5f));

  const int count = RoundUpToLanes(s.count);
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  int32_t pu[kSpanMax], pv[kSpanMax];
  for (int i = 0; i < count; i += kN) {
    const F x = LoadV<F>(s.varying[kVarU] + i) * fw, y = LoadV<F>(s.varying[kVarV] + i) * fh;
    const I inside = (x < kMaxPosition) & (x > -kMaxPosition) & (y < kMaxPosition) & (y > -kMaxPosition);
    if (!AllTrue<kN>(inside))
      return false;
    StoreV(pu + i, FloorV<kN>(x * 65536.0f + 0.5f));
    StoreV(pv + i, FloorV<kN>(y * 65536.0f + 0.5f));
  }

  const uint32_t* texels = texture.Texels(level);
  const I ramp = Ramp<kN>();
  float* channels[4] = {s.out->r, s.out->g, s.out->b, s.out->a};
  for (int i = 0; i < count; i += kN) {
    I column[6], columnWeight[6], row[6], rowWeight[6];
    AxisTaps(LoadV<I>(pu + i), ou, uMask, width, column, columnWeight);
    AxisTaps(LoadV<I>(pv + i), ov, vMask, height, row, rowWeight);
    // Texels of weight 0 add nothing; a column whose lanes are neighbours
    // on a row shared by all lanes reads them in one load.
    bool used[6], consecutive[6];
    for (int c = 0; c < 6; ++c) {
      used[c] = !AllTrue<kN>(columnWeight[c] == 0);
      consecutive[c] = AllTrue<kN>(column[c] == column[c][0] + ramp);
    }
    I sum[4] = {};
    for (int r = 0; r < 6; ++r) {
      if (AllTrue<kN>(rowWeight[r] == 0))
        continue;
      const I base = row[r] * width;
      const bool sharedRow = AllTrue<kN>(base == base[0]);
      I line[4] = {};
      for (int c = 0; c < 6; ++c) {
        if (!used[c])
          continue;
        const U t = sharedRow && consecutive[c] ? LoadV<U>(texels + base[0] + column[c][0])
                                                : GatherIndexed<kN>(texels, base + column[c]);
        for (int ch = 0; ch < 4; ++ch)
          line[ch] += reinterpret_cast<I>((t >> (8 * ch)) & 0xFF) * columnWeight[c];
      }
      for (int ch = 0; ch < 4; ++ch)
        sum[ch] += line[ch] * rowWeight[r];
    }
    for (int ch = 0; ch < 4; ++ch) {
      const F value = __builtin_convertvector((sum[ch] + (1 << 19)) >> 20, F) * kInv255;
      StoreV(channels[ch] + i, value * LoadV<F>(s.varying[kVarR + ch] + i));
    }
  }
  return true;
}

namespace {

void BlurPS(const PixelSpan& s)
{
  if (!BlurIntegerPS(s))
    BlurFloatPS(s);
}

} // namespace

void RegisterBlurProgram() { RegisterPixelProgram({"BlurShader_PS", BlurPS}); }

} // namespace Platform::Gfx
