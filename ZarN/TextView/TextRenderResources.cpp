/*
 * Makes the GPU objects that text drawing shares and issues the draw calls that use them. The
 * constructor builds the quad index buffer, the unit quad, two blend states and one program per
 * batch kind. DrawRect and DrawTextBatches then pick programs from that set and make them current
 * through BindShader, which sets blend, rasterizer, depth, transform and tint together. Both
 * append the same pixel projection to the caller's transform, so rectangles and glyphs line up.
 * DrawTextBatches finds its blend state through g_pTextServices, so the services must exist before
 * it runs.
 */
#include "ZarN/TextView/TextRenderResources.h"

#include "Platform/Gfx/Context.h"
#include "Platform/Gfx/Device.h"
#include "ZarN/TextView/StyleSettings.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZBuffers.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

namespace Zarn::Text {
namespace {

namespace Gfx = Platform::Gfx;

constexpr int kAddressClamp = 2;
constexpr int kDepthAlwaysNoWrite = 7; // the engine's table: no write, comparison "always"

struct ProgramFiles {
  const char* vertex;
  const char* pixel;
};
// Indexed by batch kind, so the rows must keep the order of kBatchAlpha, kBatchColor,
// kBatchColorMul and kBatchPlain.
constexpr ProgramFiles kPrograms[kBatchKinds] = {
    {"TextView_Alpha_VS.cso", "TextView_Alpha_PS.cso"},
    {"TextView_Color_VS.cso", "TextView_Color_PS.cso"},
    {"TextView_ColorMul_VS.cso", "TextView_ColorMul_PS.cso"},
    {"TextView_NoTex_VS.cso", "TextView_NoTex_PS.cso"},
};

// The third value is the byte offset in TextVertex: position at 0, texture coordinates after three
// floats at 12, colour after five at 20. The texture coordinates stand last so that the plain kind
// can take the first two entries and leave them out.
const CShaderProgram::SVertexField kFields[3] = {
    {"a_Position", 2, 0, false},
    {"a_Color", 5, 20, false},
    {"a_TexCoord", 1, 12, false},
};

// Pixels of the current render target to clip space, y down.
M4 Projection()
{
  // The size is read anew on each call because the render target can change between draws. On a
  // target of 800 by 600, x 0 and 800 go to -1 and 1, while y 0 and 600 go to 1 and -1.
  float width = float(g_Device.backBufferWidth), height = float(g_Device.backBufferHeight);
  const VideoMemory::CTexture* target = g_Device.currentRenderTarget;
  if (target && target != g_Device.backBuffer) {
    width = float(target->imageWidth);
    height = float(target->imageHeight);
  }
  M4 p;
  p.SetIdentity();
  p.m[0][0] = 2.0f / width;
  p.m[1][1] = -2.0f / height;
  p.m[3][0] = -1.0f;
  p.m[3][1] = 1.0f;
  return p;
}

// A colour as four floats 0 to 1, premultiplied.
struct Color4 {
  float c[4];
};
Color4 PremultipliedFloats(uint32_t color)
{
  // Red comes from the lowest byte and alpha from the highest: opaque black, 0xFF000000, gives {0,
  // 0, 0, 1}.
  const uint32_t p = Premultiplied(color);
  return {{float(p & 0xFF) / 255.0f, float(p >> 8 & 0xFF) / 255.0f, float(p >> 16 & 0xFF) / 255.0f,
           float(p >> 24) / 255.0f}};
}

// Makes the program current with the premultiplied blend, its transform and
// its tint.
void BindShader(const TextShader& shader, const std::shared_ptr<Gfx::BlendState>& blend, const M4& transform,
                uint32_t tint)
{
  CShaderProgram& program = *shader.program;
  program.Bind(true);
  g_Device.context->SetBlendState(blend, Gfx::Float4{1, 1, 1, 1});
  // Text is flat: a mirroring transform, or the unit quad's own winding,
  // must not cull it, and it draws in order over what is there (a caret
  // over its background, glyphs over a selection) without depth.
  g_Device.context->SetRasterizerState(Render::GetRasterizerState(0));
  g_Device.context->SetDepthStencilState(Render::g_StateTables.depthStencil[kDepthAlwaysNoWrite]);
  program.SetConstant(shader.transform, transform);
  program.SetConstant(shader.tint, PremultipliedFloats(tint));
}

} // namespace

TextRenderResources::TextRenderResources()
{
  // Two triangles per quad over four consecutive vertices: quad 0 takes 0, 2, 1 and 0, 3, 2, quad
  // 1 the same plus 4. The last quad, 16383, starts at 65532 and ends at 65535, the highest 16-bit
  // index, so kQuads cannot grow without wider indices.
  std::vector<uint16_t> indices(size_t(kQuads) * 6);
  for (int q = 0; q < kQuads; ++q) {
    const uint16_t b = uint16_t(4 * q);
    const uint16_t corners[6] = {b, uint16_t(b + 2), uint16_t(b + 1), b, uint16_t(b + 3), uint16_t(b + 2)};
    std::copy(corners, corners + 6, indices.begin() + 6 * q);
  }
  quadIndices = {2, int32_t(indices.size()),
                 CreateBuffer(Gfx::BindIndexBuffer, Gfx::Usage::Immutable, indices.data(),
                              uint32_t(indices.size() * sizeof(uint16_t)))};

  // In triangle strip order (top-left, top-right, bottom-left, bottom-right), unlike the clockwise
  // corners of the text quads. The vertices are white, which leaves the colour of a rectangle to
  // the tint constant.
  const TextVertex corners[4] = {{0, 0, 0, 0, 1, 0xFFFFFFFF},
                                 {1, 0, 0, 1, 1, 0xFFFFFFFF},
                                 {0, 1, 0, 0, 0, 0xFFFFFFFF},
                                 {1, 1, 0, 1, 0, 0xFFFFFFFF}};
  unitQuad = {int32_t(sizeof(TextVertex)), 4,
              CreateBuffer(Gfx::BindVertexBuffer, Gfx::Usage::Immutable, corners, sizeof corners)};

  Gfx::BlendDesc premultiplied;
  premultiplied.enable = true;
  premultiplied.srcColor = premultiplied.srcAlpha = Gfx::BlendFactor::One;
  premultiplied.destColor = premultiplied.destAlpha = Gfx::BlendFactor::InvSrcAlpha;
  premultiplied.writeMask = Gfx::WriteAll;
  if (Gfx::Device* device = GetRenderDevice()) {
    blend = device->CreateBlendState(premultiplied);
    // The same description with alpha left out of the write mask, so both states blend colour
    // alike.
    premultiplied.writeMask = uint8_t(Gfx::WriteRed | Gfx::WriteGreen | Gfx::WriteBlue);
    blendRgb = device->CreateBlendState(premultiplied);
  }

  for (int kind = 0; kind < kBatchKinds; ++kind) {
    const bool textured = kind != kBatchPlain;
    std::vector<CShaderProgram::SInputBinding> bindings = {{"a_Position", "POS", 0}, {"a_Color", "COL", 0}};
    if (textured)
      bindings.insert(bindings.begin() + 1, {"a_TexCoord", "UV", 0});
    TextShader& shader = shaders[kind];
    shader.program = std::make_unique<CShaderProgram>(kPrograms[kind].vertex, kPrograms[kind].pixel, bindings);
    CShaderProgram& program = *shader.program;
    shader.layout = program.CreateVertexLayout(int(sizeof(TextVertex)), kFields, textured ? 3 : 2);
    // Transform and tint are added first for all kinds, and uvScale follows for the textured ones.
    // The plain kind keeps null uvScale and texture pointers; DrawTextBatches tests the texture
    // pointer before it touches either.
    shader.transform = program.AddVertexConstantM4();
    shader.tint = program.AddVertexConstantV4();
    if (textured)
      shader.uvScale = program.AddVertexConstantV4();
    program.EndConstantBuffer();
    if (textured)
      shader.texture = program.AddTexture();
    // This points into the shaders array of this very object, which holds because the resources
    // can be neither copied nor moved. Each program has its own layout, so the one shared vertex
    // buffer needs a geometry record per kind.
    shader.unitQuad.layout = &shader.layout;
    shader.unitQuad.vertexBuffer = unitQuad.buffer;
    shader.unitQuad.stride = unitQuad.elementSize;
  }
}

const std::shared_ptr<Gfx::BlendState>& TextRenderResources::CurrentBlend() const
{
  return Render::g_RenderState.writeMask & Gfx::WriteAlpha ? blend : blendRgb;
}

void TextRenderResources::DrawRect(uint32_t color, const M4& transform, float x, float y, float width,
                                   float height)
{
  // The unit square is scaled, moved to (x, y), passed through the caller's transform and then
  // projected; this order matters. With x 10, y 20, width 100 and height 30, the corner (1, 1)
  // lands on (110, 50) before the transform.
  M4 place, placed, m;
  ScaleM4(place, width, height, 1.0f);
  place.m[3][0] = x;
  place.m[3][1] = y;
  place.Multiply(placed, transform);
  placed.Multiply(m, Projection());
  const TextShader& shader = shaders[kBatchPlain];
  BindShader(shader, CurrentBlend(), m, color);
  shader.program->Draw(prim_TriangleStrip, shader.unitQuad, 0, 4);
  shader.program->UnbindRenderTargetTextures();
}

void DrawTextBatches(const TextRenderBatches& batches, const M4& transform, uint32_t tint)
{
  Render::g_RenderState.blendMode = 1;
  Render::g_RenderState.blendEnabled = true;
  // Chosen once, so a whole text is drawn with the write mask in force at the start.
  const std::shared_ptr<Gfx::BlendState>& blend = g_pTextServices->GetRenderResources()->CurrentBlend();
  M4 m;
  transform.Multiply(m, Projection());
  const TextShader* current = nullptr;
  const VideoMemory::CTextureBase* texture = nullptr;
  for (const TextRenderBatch& batch : batches) {
    const TextShader& shader = *batch.shader;
    // State is set again only where the program changes. Forgetting the texture here makes the new
    // program bind its own, even when the next batch uses the same texture as the last.
    if (&shader != current) {
      if (current)
        current->program->UnbindRenderTargetTextures();
      BindShader(shader, blend, m, tint);
      current = &shader;
      texture = nullptr;
    }
    // Plain batches stop here, since their program has no texture slot. Consecutive batches with
    // one program and one texture skip the binding too.
    if (batch.texture != texture && shader.texture) {
      CShaderProgram::STextureBinding& binding = *shader.texture;
      binding.texture = batch.texture;
      binding.filtered = true;
      binding.addressU = binding.addressV = kAddressClamp;
      shader.program->MarkDirty(&binding);
      // The texture's largest coordinates go to the program in the last two components. They
      // belong to the texture, so they must be set again whenever it changes.
      float maxU = 0, maxV = 0;
      batch.texture->GetMaxUV(maxU, maxV);
      shader.program->SetConstant(shader.uvScale, V4{0, 0, maxU, maxV});
      texture = batch.texture;
    }
    shader.program->Draw(prim_TriangleList, batch.draw, 0, batch.indexCount);
  }
  // The loop unbinds a program when the next one takes over, which leaves the last one to be
  // unbound here. An empty list has none.
  if (current)
    current->program->UnbindRenderTargetTextures();
}

} // namespace Zarn::Text
