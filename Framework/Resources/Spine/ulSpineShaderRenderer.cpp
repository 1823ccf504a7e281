/*
 * Draws skeleton batches with the simple shader. Begin sets the culling and matrix that the
 * following draws rely on, and the blend mode stays in the global render state until something
 * sets it again.
 */
#include "Framework/Resources/Spine/ulSpineShaderRenderer.h"

#include "Framework/Core/Render/ulSimpleShader.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZRenderState.h"

namespace Ulmara {

void CSpineShaderRenderer::Begin(const Zarn::M4& matrix)
{
  // Skeletons mirror parts by negative scales: both windings must show.
  Zarn::Render::g_RenderState.cullMode = 0;
  // The shader is looked up on each use, not kept; while there is none, the matrix is skipped here
  // and Draw submits nothing.
  if (SSimpleShader simple = FindSimpleShader())
    simple.shader->m_matrix = matrix;
}

void CSpineShaderRenderer::SetBlendMode(int engineBlendMode) { Zarn::Render::g_RenderState.blendMode = engineBlendMode; }

void CSpineShaderRenderer::Draw(Zarn::VideoMemory::CTexture* texture, const std::vector<SSpineVertex>& vertices,
                                const std::vector<uint16_t>& indices)
{
  SSimpleShader simple = FindSimpleShader();
  if (!simple || vertices.empty() || indices.empty())
    return;
  simple.shader->m_textures[0].texture = texture;
  DrawIndexedVertexArray(vertices.data(), int(vertices.size()), int(sizeof(SSpineVertex)), indices.data(),
                         int(indices.size()), *simple.holder);
}

CSpineShaderRenderer& CSpineShaderRenderer::Instance()
{
  static CSpineShaderRenderer s_renderer;
  return s_renderer;
}

} // namespace Ulmara
