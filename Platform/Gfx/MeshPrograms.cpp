// The programs of the engine's mesh renderers and environment cube. Positions
// are row vectors times the 4×4 matrix in vertex constant buffer 0 (rows
// stored one after another). The skinned program first blends the position
// through up to four of the bone matrices in vertex constant buffer 1, chosen
// by the vertex's bone indices and weighted by its bone weights.
#include "Platform/Gfx/Program.h"

namespace Platform::Gfx {
namespace {

enum : int { kVarU = 0, kVarV = 1 };
enum : int { kVarDirX = 0, kVarDirY = 1, kVarDirZ = 2 };
constexpr int kMaxBones = 59;

void TextureOnlyVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float p[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  MultiplyRowByMatrix(p, constants, 0, 0, out.position);
  out.varying[kVarU] = in.attr[1].r;
  out.varying[kVarV] = in.attr[1].g;
}

void TextureOnlySkinVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float p[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  const float* indices = &in.attr[2].r;
  const float* weights = &in.attr[3].r;
  float skinned[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    if (weights[i] == 0.0f)
      continue;
    int bone = static_cast<int>(indices[i]);
    if (bone < 0 || bone >= kMaxBones)
      bone = 0;
    float moved[4];
    MultiplyRowByMatrix(p, constants, 1, static_cast<uint32_t>(bone * 64), moved);
    for (int c = 0; c < 4; ++c)
      skinned[c] += weights[i] * moved[c];
  }
  MultiplyRowByMatrix(skinned, constants, 0, 0, out.position);
  out.varying[kVarU] = in.attr[1].r;
  out.varying[kVarV] = in.attr[1].g;
}

void TextureOnlyPS(const PixelSpan& s) { SampleSpan(s, 0, kVarU, kVarV, *s.out); }

// The device has no cube textures: the cube's direction picks a texel of the
// 2D texture in slot 0 by its x and y.
void EnvCubeVS(const VertexInput& in, const ConstantBufferSet& constants, VertexOutput& out)
{
  const float p[4] = {in.attr[0].r, in.attr[0].g, in.attr[0].b, 1.0f};
  MultiplyRowByMatrix(p, constants, 0, 0, out.position);
  out.varying[kVarDirX] = p[0] * 0.5f + 0.5f;
  out.varying[kVarDirY] = 0.5f - p[1] * 0.5f;
  out.varying[kVarDirZ] = p[2];
}

void EnvCubePS(const PixelSpan& s) { SampleSpan(s, 0, kVarDirX, kVarDirY, *s.out); }

} // namespace

void RegisterMeshPrograms()
{
  RegisterVertexProgram({"Shader_TextureOnly_VS", {{"POS", 0}, {"UV", 0}}, 2, TextureOnlyVS});
  RegisterVertexProgram(
      {"Shader_TextureOnlySkin_VS", {{"POS", 0}, {"UV", 0}, {"BN", 0}, {"BW", 0}}, 2, TextureOnlySkinVS});
  RegisterPixelProgram({"Shader_TextureOnly_PS", TextureOnlyPS, PixelShape::General, nullptr, kNoSlots, kSlot0});
  RegisterVertexProgram({"EnvCube_VS", {{"POS", 0}}, 3, EnvCubeVS});
  RegisterPixelProgram({"EnvCube_PS", EnvCubePS, PixelShape::General, nullptr, kNoSlots, kSlot0});
}

} // namespace Platform::Gfx
