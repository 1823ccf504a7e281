// The programs of the engine's text view. Vertex constant buffer 0 holds the
// 4×4 transform (row vector × matrix), a premultiplied tint and, for the
// textured kinds, a texture-coordinate scale in its last two components. The
// vertex colour is premultiplied; the output is blended as premultiplied.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

constexpr uint32_t kTextTintOffset = 64;
constexpr uint32_t kUvScaleOffset = 80;

void TextPlainVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float p[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  MultiplyRowByMatrix(p, constants, 0, 0, out.position);
  const Float4 tint = constants.Read<Float4>(0, kTextTintOffset);
  const Float4& color = in.attr[1];
  out.varying[kVarR] = color.r * tint.r;
  out.varying[kVarG] = color.g * tint.g;
  out.varying[kVarB] = color.b * tint.b;
  out.varying[kVarA] = color.a * tint.a;
}

void TextTexturedVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  TextPlainVS(in, constants, out);
  const Float4 scale = constants.Read<Float4>(0, kUvScaleOffset);
  out.varying[kVarU] = in.attr[2].r * scale.b + scale.r;
  out.varying[kVarV] = in.attr[2].g * scale.a + scale.g;
}

// Coverage from the red channel of an 8-bit atlas.
void AlphaPS(const PixelSpan& s)
{
  ColorSpan texel;
  SampleSpan(s, 0, kVarU, kVarV, texel);
  VertexColorPS(s);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    out.r[i] *= texel.r[i];
    out.g[i] *= texel.r[i];
    out.b[i] *= texel.r[i];
    out.a[i] *= texel.r[i];
  }
}

// A straight-alpha texture, premultiplied here; with mulColor times the
// vertex colour, else times the tint alone.
template <bool mulColor>
void ColorPS(const PixelSpan& s)
{
  ColorSpan texel;
  SampleSpan(s, 0, kVarU, kVarV, texel);
  const Float4 tint = s.constants->Read<Float4>(0, kTextTintOffset);
  ColorSpan& out = *s.out;
  for (int i = 0; i < s.count; ++i) {
    const float a = texel.a[i];
    const float r = mulColor ? s.varying[kVarR][i] : tint.r;
    const float g = mulColor ? s.varying[kVarG][i] : tint.g;
    const float b = mulColor ? s.varying[kVarB][i] : tint.b;
    const float w = mulColor ? s.varying[kVarA][i] : tint.a;
    out.r[i] = texel.r[i] * a * r;
    out.g[i] = texel.g[i] * a * g;
    out.b[i] = texel.b[i] * a * b;
    out.a[i] = a * w;
  }
}

} // namespace

void RegisterTextPrograms()
{
  const std::vector<Semantic> plain = {{"POS", 0}, {"COL", 0}};
  const std::vector<Semantic> textured = {{"POS", 0}, {"COL", 0}, {"UV", 0}};
  RegisterVertexProgram({"TextView_Alpha_VS", textured, 6, TextTexturedVS});
  RegisterPixelProgram({"TextView_Alpha_PS", AlphaPS, PixelShape::General, nullptr, kNoSlots, kSlot0});
  RegisterVertexProgram({"TextView_Color_VS", textured, 6, TextTexturedVS});
  RegisterPixelProgram({"TextView_Color_PS", ColorPS<false>, PixelShape::General, nullptr, kSlot0, kSlot0});
  RegisterVertexProgram({"TextView_ColorMul_VS", textured, 6, TextTexturedVS});
  RegisterPixelProgram({"TextView_ColorMul_PS", ColorPS<true>, PixelShape::General, nullptr, kSlot0, kSlot0});
  RegisterVertexProgram({"TextView_NoTex_VS", plain, 4, TextPlainVS});
  RegisterPixelProgram({"TextView_NoTex_PS", VertexColorPS, PixelShape::VertexColor, nullptr, kNoSlots, kNoSlots});
}

} // namespace Platform::Gfx
