// The game's Spine programs. A vertex arrives in its bone's space with the
// bone's 2×2 transform (a, b, c, d) and world offset: the vertex program
// places it there, then applies the 4×4 matrix at the start of vertex
// constant buffer 0 (row vector × matrix). The colour constant that follows
// the matrix tints the vertex colour there, so that "Spine_PS" is texture
// times colour and draws run as that shape. "SpineLightenShader_PS" then
// draws the result nearer to white by the free float of the "Spine_PS_f"
// interface, for a hovered customer; at 0 it is that shape too.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

enum : int { kSpinePos = 0, kSpineUv, kSpineCol, kSpineBone, kSpineOffset };
constexpr uint32_t kSpineTintOffset = 64;

void SpineVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const Float4& local = in.attr[kSpinePos];
  const Float4& bone = in.attr[kSpineBone];
  const Float4& offset = in.attr[kSpineOffset];
  const float p[4] = {bone.r * local.r + bone.g * local.g + offset.r, bone.b * local.r + bone.a * local.g + offset.g,
                      0.0f, 1.0f};
  MultiplyRowByMatrix(p, constants, 0, 0, out.position);
  // The tint is the same at every vertex: tinting before interpolation gives
  // the pixels the same product, within float rounding.
  const Float4 tint = constants.Read<Float4>(0, kSpineTintOffset);
  out.varying[kVarR] = in.attr[kSpineCol].r * tint.r;
  out.varying[kVarG] = in.attr[kSpineCol].g * tint.g;
  out.varying[kVarB] = in.attr[kSpineCol].b * tint.b;
  out.varying[kVarA] = in.attr[kSpineCol].a * tint.a;
  out.varying[kVarU] = in.attr[kSpineUv].r;
  out.varying[kVarV] = in.attr[kSpineUv].g;
}

void SpineLightenPS(const PixelSpan& s)
{
  TexturedPS(s);
  LightenSpan(s);
}

} // namespace

void RegisterSpinePrograms()
{
  RegisterVertexProgram(
      {"Spine_VS", {{"POSITION", 0}, {"TEXCOORD", 0}, {"COLOR", 0}, {"TEXCOORD", 1}, {"TEXCOORD", 2}}, 6, SpineVS});
  RegisterPixelProgram({"Spine_PS", TexturedPS, PixelShape::TexturedVertexColor, nullptr, kNoSlots, kSlot0});
  RegisterPixelProgram({"SpineLightenShader_PS", SpineLightenPS, PixelShape::General, TexturedAtZeroShape, kSlot0, kSlot0});
}

} // namespace Platform::Gfx
