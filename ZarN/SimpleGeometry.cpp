/*
 * Draws caller-supplied vertices with built-in programs chosen by texture and alpha-test state.
 * Callers record what they want in g_State with dirty flags, and SelectProgram sends the flagged
 * parts to the bound program just before a draw. Draw copies the vertices into a transient buffer,
 * so the caller's array is free again on return. Quads and fans become triangles through index
 * lists that Init builds once, so Init has to run before the first draw.
 */
#include "ZarN/SimpleGeometry.h"

#include "Platform/Gfx/Device.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZBuffers.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Zarn::SimpleGeometry {

namespace Gfx = Platform::Gfx;

SState g_State;
SProgram g_Programs[program_Count];
std::shared_ptr<Gfx::Buffer> g_QuadIndices;
std::shared_ptr<Gfx::Buffer> g_FanIndices;

namespace {

// Kinds 0 to 3 map to themselves; fans and quad lists both map to 2, as their index lists spell
// out separate triangles.
constexpr int kTopology[6] = {0, 1, 2, 3, 2, 2};

// The offsets follow SVertex: 12 bytes of position, 4 of colour, then the texture coordinates at
// 16. These come last so that untextured programs can use just the first two fields with the same
// 24-byte stride.
const CShaderProgram::SVertexField kFields[3] = {
    {"a_Position", 2, 0, false},
    {"a_Color", 5, 12, false},
    {"a_TexCoord", 1, 16, false},
};

void CreateProgram(SProgram& out, const char* vertexPath, const char* pixelPath, bool textured, bool alphaTest)
{
  std::vector<CShaderProgram::SInputBinding> bindings = {{"a_Position", "POS", 0}, {"a_Color", "COL", 0}};
  if (textured)
    bindings.push_back({"a_TexCoord", "UV", 0});
  out.program = std::make_unique<CShaderProgram>(vertexPath, pixelPath, bindings);
  CShaderProgram& program = *out.program;
  out.transform = program.AddVertexConstantM4();
  program.EndConstantBuffer();
  if (alphaTest) {
    out.alphaReference = program.AddPixelConstantFloat();
    program.EndConstantBuffer();
  }
  if (textured)
    out.texture = program.AddTexture();
  out.layout = program.CreateVertexLayout(24, kFields, textured ? 3 : 2);
}

void WriteAlphaReference(SProgram& program)
{
  // Scales the 0 to 255 reference to 0 to 1, so 128 becomes about 0.502.
  const float reference = Render::g_RenderState.alphaTest ? Render::g_RenderState.alphaTestRef / 255.0f : 0.0f;
  program.program->SetConstant(program.alphaReference, reference);
}

} // namespace

const M4& ScreenMatrix()
{
  static const M4 matrix = [] {
    M4 m;
    m.SetIdentity();
    // The scale applies before the offset in m[3]: x 1792 gives 7 - 8 = -1, and y 1792 gives -7 +
    // 8 = 1. The centre, 2048, lands on 0.
    m.m[0][0] = 1.0f / 256.0f;
    m.m[1][1] = -1.0f / 256.0f;
    m.m[3][0] = -8.0f;
    m.m[3][1] = 8.0f;
    return m;
  }();
  return matrix;
}

// Quad 1 becomes 4, 5, 6 and 6, 7, 4. The last one, 16,383, ends at vertex 65,535, the highest a
// 16-bit index can name. The output needs room for kQuadIndexCount entries.
void FillQuadIndices(uint16_t* out)
{
  static constexpr uint16_t kCorners[6] = {0, 1, 2, 2, 3, 0};
  for (int q = 0; q < kQuadIndexCount / 6; ++q)
    for (int i = 0; i < 6; ++i)
      out[q * 6 + i] = uint16_t(4 * q + kCorners[i]);
}

void FillFanIndices(uint16_t* out)
{
  // The counter is an int because a 16-bit one would wrap at 65,535 and never end the loop.
  for (int i = 2; i <= 65535; ++i) {
    uint16_t* triangle = out + (i - 2) * 3;
    triangle[0] = 0;
    triangle[1] = uint16_t(i - 1);
    triangle[2] = uint16_t(i);
  }
}

void Init()
{
  CreateProgram(g_Programs[program_Textured], "SimpleGeometry_Tex_VS.cso", "SimpleGeometry_Tex_PS.cso", true, false);
  CreateProgram(g_Programs[program_TexturedAlphaTest], "SimpleGeometry_Tex_VS.cso",
                "SimpleGeometry_Tex_AlphaTest_PS.cso", true, true);
  CreateProgram(g_Programs[program_Colored], "SimpleGeometry_Col_VS.cso", "SimpleGeometry_Col_PS.cso", false, false);
  CreateProgram(g_Programs[program_ColoredAlphaTest], "SimpleGeometry_Col_VS.cso",
                "SimpleGeometry_Col_AlphaTest_PS.cso", false, true);
  CreateProgram(g_Programs[program_AlphaSheet], "SimpleGeometry_Tex_VS.cso", "SimpleGeometry_TexAlpha_PS.cso", true,
                false);
  CreateProgram(g_Programs[program_AlphaSheetAlphaTest], "SimpleGeometry_Tex_VS.cso",
                "SimpleGeometry_TexAlpha_AlphaTest_PS.cso", true, true);

  // Sized for the fan list, the longer of the two, and used for the quad list first.
  std::vector<uint16_t> indices(kFanIndexCount);
  FillQuadIndices(indices.data());
  g_QuadIndices = CreateBuffer(Gfx::BindIndexBuffer, Gfx::Usage::Immutable, indices.data(), kQuadIndexCount * 2);
  FillFanIndices(indices.data());
  g_FanIndices = CreateBuffer(Gfx::BindIndexBuffer, Gfx::Usage::Immutable, indices.data(), kFanIndexCount * 2);
}

void Shutdown()
{
  for (SProgram& program : g_Programs)
    program = SProgram{};
  g_QuadIndices.reset();
  g_FanIndices.reset();
  g_State = SState{};
}

// Notices a change of mode only. When the matrices behind mode 0 change, matrixDirty has to be set
// separately.
void SetTransformMode(int mode)
{
  if (mode == g_State.transformMode)
    return;
  g_State.transformMode = mode;
  g_State.matrixDirty = true;
}

int SelectProgram(int kind)
{
  const bool alphaTest = Render::g_RenderState.alphaTest;
  // A substitute stands in for the texture completely: its flags, not the original's, decide
  // whether an alpha-sheet program is used.
  const VideoMemory::CTextureBase* drawn =
      g_State.texture && g_State.texture->substitute ? g_State.texture->substitute : g_State.texture;
  const bool alphaSheet = drawn && (drawn->flags & VideoMemory::kTextureAlpha);
  SProgram& chosen = g_Programs[!drawn       ? (alphaTest ? program_ColoredAlphaTest : program_Colored)
                                : alphaSheet ? (alphaTest ? program_AlphaSheetAlphaTest : program_AlphaSheet)
                                             : (alphaTest ? program_TexturedAlphaTest : program_Textured)];
  CShaderProgram* program = chosen.program.get();
  if (!program)
    ZARN_FATAL("%s", "Simple geometry is not initialised");

  bool refreshMatrix = g_State.matrixDirty;
  // The matrix and texture are set per program, so a switch sends both again even when g_State has
  // not changed.
  if (g_pCurrentProgram != program) {
    if (g_pCurrentProgram)
      g_pCurrentProgram->UnbindRenderTargetTextures();
    program->Bind(true);
    g_State.textureDirty = true;
    refreshMatrix = true;
  }
  if (refreshMatrix) {
    const M4& matrix = g_State.transformMode == 0 ? Render::GetWorldViewProjection() : ScreenMatrix();
    program->SetConstant(chosen.transform, matrix);
    g_State.matrixDirty = false;
  }

  // A texture here means a textured program was chosen, so chosen.texture was set by
  // CreateProgram. Without one, the texture, address and filter flags stay set until the next
  // textured draw.
  if (g_State.texture) {
    if (chosen.alphaReference)
      WriteAlphaReference(chosen);
    CShaderProgram::STextureBinding* binding = chosen.texture;
    if (g_State.textureDirty) {
      binding->texture = g_State.texture->substitute ? g_State.texture->substitute : g_State.texture;
      program->MarkDirty(binding);
      g_State.textureDirty = false;
    }
    if (g_State.addressDirty) {
      binding->addressU = g_State.addressU == 1 ? 0 : 2;
      binding->addressV = g_State.addressV == 1 ? 0 : 2;
      program->MarkDirty(binding);
      g_State.addressDirty = false;
    }
    if (g_State.filterDirty) {
      binding->filtered = g_State.linear;
      program->MarkDirty(binding);
      g_State.filterDirty = false;
    }
  } else if (alphaTest) {
    WriteAlphaReference(chosen);
  }

  if (kind < 0 || kind > 5)
    ZARN_FATAL("%s", "Not implemented!");
  return kTopology[kind];
}

void Draw(int kind, const SVertex* vertices, int count)
{
  const int topology = SelectProgram(kind);
  // The layout belongs to the program SelectProgram has just made current, so it is found by
  // comparing program pointers.
  const SProgram* current = nullptr;
  for (const SProgram& program : g_Programs)
    if (program.program.get() == g_pCurrentProgram)
      current = &program;
  const CShaderProgram::SVertexLayout& layout = current->layout;

  if (kind == prim_QuadList) {
    for (int done = 0; done < count;) {
      // Chunks are multiples of four, so no quad is split as long as count is one too. A full
      // chunk of 43,688 vertices is 10,922 quads or 65,532 indices; 100,000 vertices go out as
      // 43,688, 43,688 and 12,624. Each chunk has its own buffer, so the indices start from 0
      // again.
      const int n = std::min({count - done, 65536, kMaxQuadChunk});
      STransientBuffer* buffer = AcquireTransientBuffer(n);
      std::memcpy(buffer->mapped, vertices + done, size_t(n) * sizeof(SVertex));
      DrawTransientIndexed(layout, buffer, g_QuadIndices, 2, n * 6 / 4);
      ReleaseTransientBuffer(buffer);
      done += n;
    }
    return;
  }
  // A fan needs a first triangle; fewer vertices would ask for a negative count.
  if (count <= 0 || (kind == prim_TriangleFan && count < 3))
    return;
  STransientBuffer* buffer = AcquireTransientBuffer(count);
  std::memcpy(buffer->mapped, vertices, size_t(count) * sizeof(SVertex));
  // Five vertices give three triangles, or 9 indices. The index list covers fans of up to 65,536
  // vertices.
  if (kind == prim_TriangleFan)
    DrawTransientIndexed(layout, buffer, g_FanIndices, 2, (count - 2) * 3);
  else
    DrawTransient(topology, layout, buffer, count);
  ReleaseTransientBuffer(buffer);
}

} // namespace Zarn::SimpleGeometry
