/*
 * Describes the framework vertex to shader programs and draws vertex arrays through a shader
 * interface. A draw applies the interface, creates buffers for this one call, submits them and
 * unbinds the textures. The holder must already have its program and vertex layout.
 */
#include "Framework/Core/Render/ulShaderInterface.h"

#include "Platform/Gfx/GfxTypes.h"
#include "ZarN/ZBuffers.h"

namespace Ulmara {

namespace Gfx = Platform::Gfx;

namespace {

// Offsets 0, 12 and 16 leave 12 bytes for position, 4 for colour and 8 for texture coordinates, 24
// in all.
const Zarn::CShaderProgram::SVertexField kTexturedFields[3] = {
    {"a_Position", 2, 0, false},
    {"a_Color", 5, 12, false},
    {"a_TexCoord", 1, 16, false},
};

} // namespace

void TexturedVertexConfig::CreateLayout(SShaderProgram& holder)
{
  if (m_bHasLayout)
    return;
  m_pProgram = holder.program;
  m_layout = m_pProgram->CreateVertexLayout(24, kTexturedFields, 3);
  m_bHasLayout = true;
}

std::vector<Zarn::CShaderProgram::SInputBinding> TexturedVertexConfig::GetBindings() const
{
  // The names must match those in kTexturedFields.
  return {{"a_Position", "POSITION", 0}, {"a_Color", "COLOR", 0}, {"a_TexCoord", "TEXCOORD", 0}};
}

void DrawVertexArray(const void* vertices, int count, SShaderProgram& holder)
{
  DrawIndexedVertexArray(vertices, count, 24, nullptr, 0, holder);
}

void DrawIndexedVertexArray(const void* vertices, int count, int stride, const uint16_t* indices, int indexCount,
                            SShaderProgram& holder)
{
  holder.shaderInterface->Apply(holder);
  if (count > 0) {
    auto vertexBuffer = Zarn::CreateBuffer(Gfx::BindVertexBuffer, Gfx::Usage::Immutable, vertices,
                                           uint32_t(count) * uint32_t(stride));
    std::shared_ptr<Gfx::Buffer> indexBuffer;
    if (indices && indexCount > 0)
      indexBuffer = Zarn::CreateBuffer(Gfx::BindIndexBuffer, Gfx::Usage::Immutable, indices, uint32_t(indexCount) * 2);
    // Indices given with a zero count leave no index buffer, so nothing is drawn, not even
    // unindexed.
    if (vertexBuffer && (!indices || indexBuffer))
      holder.program->DrawBuffers(Zarn::prim_TriangleList, holder.shaderInterface->m_pVertexConfig->m_layout,
                                  vertexBuffer, stride, indexBuffer, Gfx::Format::R16_UINT,
                                  indices ? indexCount : count);
  }
  // Runs even when nothing was drawn, because Apply has already bound the textures.
  holder.program->UnbindRenderTargetTextures();
}

} // namespace Ulmara
