// The programs of the engine's simple geometry, and of the framework's simple
// shader resource: position transformed by the
// 4×4 matrix in vertex constant buffer 0 (row vector × matrix, rows stored
// one after another), vertex colour, optionally times the texture in slot 0
// (an alpha sheet's red taken as the alpha of white).
// The alpha-test variants drop pixels whose alpha is below the float in pixel
// constant buffer 0.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

enum : int { kPos = 0, kCol = 1, kUv = 2 };

void Transform(const Float4& p, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float v[4] = {p.r, p.g, p.b, 1.0f};
  MultiplyRowByMatrix(v, constants, 0, 0, out.position);
}

void ColorVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  Transform(in.attr[kPos], constants, out);
  out.varying[kVarR] = in.attr[kCol].r;
  out.varying[kVarG] = in.attr[kCol].g;
  out.varying[kVarB] = in.attr[kCol].b;
  out.varying[kVarA] = in.attr[kCol].a;
}

void TexturedVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  ColorVS(in, constants, out);
  out.varying[kVarU] = in.attr[kUv].r;
  out.varying[kVarV] = in.attr[kUv].g;
}

void AlphaTest(const PixelSpan& s)
{
  const float reference = s.constants->Read<float>(0, 0);
  for (int i = 0; i < s.count; ++i)
    if (s.out->a[i] < reference)
      s.alive[i] = 0;
}

void ColorAlphaTestPS(const PixelSpan& s)
{
  VertexColorPS(s);
  AlphaTest(s);
}

void TexturedAlphaTestPS(const PixelSpan& s)
{
  TexturedPS(s);
  AlphaTest(s);
}

void AlphaTexturedAlphaTestPS(const PixelSpan& s)
{
  AlphaTexturedPS(s);
  AlphaTest(s);
}

// The framework's simple shader: texture times vertex colour, or the vertex
// colour alone while no texture is bound (batches without an image still
// show, as they do with the engine's simple geometry).
void SimpleShaderPS(const PixelSpan& s)
{
  if (s.textures[0].texture)
    TexturedPS(s);
  else
    VertexColorPS(s);
}

} // namespace

void TexturedPS(const PixelSpan& s)
{
  ColorSpan& out = *s.out;
  SampleSpan(s, 0, kVarU, kVarV, out);
  for (int i = 0; i < s.count; ++i) {
    out.r[i] *= s.varying[kVarR][i];
    out.g[i] *= s.varying[kVarG][i];
    out.b[i] *= s.varying[kVarB][i];
    out.a[i] *= s.varying[kVarA][i];
  }
}

void AlphaTexturedPS(const PixelSpan& s)
{
  ColorSpan& out = *s.out;
  SampleSpan(s, 0, kVarU, kVarV, out);
  for (int i = 0; i < s.count; ++i) {
    out.a[i] = out.r[i] * s.varying[kVarA][i];
    out.r[i] = s.varying[kVarR][i];
    out.g[i] = s.varying[kVarG][i];
    out.b[i] = s.varying[kVarB][i];
  }
}

void VertexColorPS(const PixelSpan& s)
{
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    out.r[i] = s.varying[kVarR][i];
    out.g[i] = s.varying[kVarG][i];
    out.b[i] = s.varying[kVarB][i];
    out.a[i] = s.varying[kVarA][i];
  }
}

void RegisterBuiltinPrograms()
{
  RegisterVertexProgram({"SimpleGeometry_Col_VS", {{"POS", 0}, {"COL", 0}}, 4, ColorVS});
  RegisterVertexProgram(
      {"SimpleGeometry_Tex_VS", {{"POS", 0}, {"COL", 0}, {"UV", 0}}, 6, TexturedVS, VertexShape::Sprite});
  RegisterPixelProgram({"SimpleGeometry_Col_PS", VertexColorPS, PixelShape::VertexColor, nullptr, kNoSlots, kNoSlots});
  RegisterPixelProgram({"SimpleGeometry_Col_AlphaTest_PS", ColorAlphaTestPS, PixelShape::General, nullptr, kSlot0, kNoSlots});
  RegisterPixelProgram({"SimpleGeometry_Tex_PS", TexturedPS, PixelShape::TexturedVertexColor, nullptr, kNoSlots, kSlot0});
  RegisterPixelProgram({"SimpleGeometry_Tex_AlphaTest_PS", TexturedAlphaTestPS, PixelShape::General, nullptr, kSlot0, kSlot0});
  RegisterPixelProgram({"SimpleGeometry_TexAlpha_PS", AlphaTexturedPS, PixelShape::AlphaTexturedVertexColor, nullptr,
                        kNoSlots, kSlot0});
  RegisterPixelProgram({"SimpleGeometry_TexAlpha_AlphaTest_PS", AlphaTexturedAlphaTestPS, PixelShape::General, nullptr,
                        kSlot0, kSlot0});
  // The same vertex program under the framework's input semantics.
  RegisterVertexProgram(
      {"Shader_Simple_VS", {{"POSITION", 0}, {"COLOR", 0}, {"TEXCOORD", 0}}, 6, TexturedVS, VertexShape::Sprite});
  RegisterPixelProgram({"Shader_Simple_PS", SimpleShaderPS, PixelShape::TexturedVertexColor, nullptr, kNoSlots, kSlot0});
  RegisterMeshPrograms();
  RegisterTextPrograms();
  RegisterBlurProgram();
  RegisterSpinePrograms();
  RegisterItemPrograms();
}

} // namespace Platform::Gfx
