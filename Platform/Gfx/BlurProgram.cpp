// The screen blur of the dialog background ("BlurShader_PS", drawn with the
// simple shader's vertex program): a 3 × 3 tent filter whose taps lie
// amount texels apart, times the vertex colour. Pixel constant buffer 0
// holds the amount, then the texel width and height. An amount of 0 copies
// the texture; the blur widens with the amount.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

enum : int { kVarR = 0, kVarG, kVarB, kVarA, kVarU, kVarV };

void BlurPS(const PixelSpan& s)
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

} // namespace

void RegisterBlurProgram() { RegisterPixelProgram({"BlurShader_PS", BlurPS}); }

} // namespace Platform::Gfx
