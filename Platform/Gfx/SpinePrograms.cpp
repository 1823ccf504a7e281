// The game's Spine programs. A vertex arrives in its bone's space with the
// bone's 2×2 transform (a, b, c, d) and world offset: the vertex program
// places it there, then applies the 4×4 matrix at the start of vertex
// constant buffer 0 (row vector × matrix). The colour constant that follows
// the matrix reaches the pixel program as flat varyings, which multiplies
// texture, vertex colour and that constant. "SpineLightenShader_PS" then
// draws the result nearer to white by the free float of the "Spine_PS_f"
// interface, for a hovered customer.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

enum : int { kPos = 0, kUv, kCol, kBone, kOffset };
enum : int { kVarR = 0, kVarG, kVarB, kVarA, kVarU, kVarV, kVarTintR, kVarTintG, kVarTintB, kVarTintA };
constexpr uint32_t kTintOffset = 64;

void SpineVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const Float4& local = in.attr[kPos];
  const Float4& bone = in.attr[kBone];
  const Float4& offset = in.attr[kOffset];
  const float p[4] = {bone.r * local.r + bone.g * local.g + offset.r, bone.b * local.r + bone.a * local.g + offset.g,
                      0.0f, 1.0f};
  MultiplyRowByMatrix(p, constants, 0, 0, out.position);
  const Float4 tint = constants.Read<Float4>(0, kTintOffset);
  out.varying[kVarR] = in.attr[kCol].r;
  out.varying[kVarG] = in.attr[kCol].g;
  out.varying[kVarB] = in.attr[kCol].b;
  out.varying[kVarA] = in.attr[kCol].a;
  out.varying[kVarU] = in.attr[kUv].r;
  out.varying[kVarV] = in.attr[kUv].g;
  out.varying[kVarTintR] = tint.r;
  out.varying[kVarTintG] = tint.g;
  out.varying[kVarTintB] = tint.b;
  out.varying[kVarTintA] = tint.a;
}

void SpinePS(const PixelSpan& s)
{
  ColorSpan& out = *s.out;
  SampleSpan(s, 0, kVarU, kVarV, out);
  for (int i = 0; i < s.count; ++i) {
    out.r[i] *= s.varying[kVarR][i] * s.varying[kVarTintR][i];
    out.g[i] *= s.varying[kVarG][i] * s.varying[kVarTintG][i];
    out.b[i] *= s.varying[kVarB][i] * s.varying[kVarTintB][i];
    out.a[i] *= s.varying[kVarA][i] * s.varying[kVarTintA][i];
  }
}

void SpineLightenPS(const PixelSpan& s)
{
  SpinePS(s);
  LightenSpan(s);
}

} // namespace

void RegisterSpinePrograms()
{
  RegisterVertexProgram(
      {"Spine_VS", {{"POSITION", 0}, {"TEXCOORD", 0}, {"COLOR", 0}, {"TEXCOORD", 1}, {"TEXCOORD", 2}}, 10, SpineVS});
  RegisterPixelProgram({"Spine_PS", SpinePS});
  RegisterPixelProgram({"SpineLightenShader_PS", SpineLightenPS});
}

} // namespace Platform::Gfx
