// The kitchen items' pixel programs, drawn with the simple shader's vertex
// program; pixel constant buffer 0 starts with the one float each takes.
// "SaturateShader_PS" strengthens the colours of a finished item by its pulse
// (0 to 2; 0 leaves the texture as it is), "LightenShader_PS" draws a
// highlighted item nearer to white by its amount (0 none, 1 white).
// "MixShader_PS" blends the texture in slot 0 towards the one in slot 1 by
// its progress (0 the first, 1 the second), both at the same coordinates.
// At 0 each draws the first texture times the vertex colour, so such draws
// may run as that shape.
#include <algorithm>

#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

void SaturatePS(const PixelSpan& s)
{
  TexturedPS(s);
  const float factor = 1.0f + s.constants->Read<float>(0, 0);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    const float grey = 0.299f * out.r[i] + 0.587f * out.g[i] + 0.114f * out.b[i];
    out.r[i] = std::clamp(grey + (out.r[i] - grey) * factor, 0.0f, 1.0f);
    out.g[i] = std::clamp(grey + (out.g[i] - grey) * factor, 0.0f, 1.0f);
    out.b[i] = std::clamp(grey + (out.b[i] - grey) * factor, 0.0f, 1.0f);
  }
}

void LightenPS(const PixelSpan& s)
{
  TexturedPS(s);
  LightenSpan(s);
}

void MixPS(const PixelSpan& s)
{
  TexturedPS(s);
  // The second texture through the same program, as if it were the first.
  ColorSpan target;
  PixelSpan second = s;
  second.textures = s.textures + 1;
  second.out = &target;
  TexturedPS(second);
  const float progress = std::clamp(s.constants->Read<float>(0, 0), 0.0f, 1.0f);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    out.r[i] += (target.r[i] - out.r[i]) * progress;
    out.g[i] += (target.g[i] - out.g[i]) * progress;
    out.b[i] += (target.b[i] - out.b[i]) * progress;
    out.a[i] += (target.a[i] - out.a[i]) * progress;
  }
}

} // namespace

void LightenSpan(const PixelSpan& s)
{
  const float amount = std::clamp(s.constants->Read<float>(0, 0), 0.0f, 1.0f);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    out.r[i] += (1.0f - out.r[i]) * amount;
    out.g[i] += (1.0f - out.g[i]) * amount;
    out.b[i] += (1.0f - out.b[i]) * amount;
  }
}

PixelShape TexturedAtZeroShape(const ConstantBufferSet& pixelConstants)
{
  return pixelConstants.Read<float>(0, 0) == 0.0f ? PixelShape::TexturedVertexColor : PixelShape::General;
}

void RegisterItemPrograms()
{
  RegisterPixelProgram({"SaturateShader_PS", SaturatePS, PixelShape::General, TexturedAtZeroShape, kSlot0, kSlot0});
  RegisterPixelProgram({"LightenShader_PS", LightenPS, PixelShape::General, TexturedAtZeroShape, kSlot0, kSlot0});
  RegisterPixelProgram({"MixShader_PS", MixPS, PixelShape::General, TexturedAtZeroShape, kSlot0, kSlots01});
}

} // namespace Platform::Gfx
