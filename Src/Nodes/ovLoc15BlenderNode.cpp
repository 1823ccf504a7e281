/*
 * Draws a blender place's content as a mix of two textures, its own and that of a target sprite.
 * Render hands each shown object to DrawMixedSprite, which places the sprite, fills the shader's
 * inputs and draws, or falls back to the plain drawing. The progress and the target are read anew
 * on every draw, so whoever drives the mixing just updates those fields.
 */
#include "Src/Nodes/ovLoc15BlenderNode.h"

#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "ZarN/ZTransform.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

void CLoc15BlenderNode::Render()
{
  DrawShownObjects(true, [this](const SItemObject& record) { DrawMixedSprite(record); });
}

void CLoc15BlenderNode::DrawMixedSprite(const SItemObject& record) const
{
  Ulmara::SShaderProgram* program = L::GetShaderBinding(m_pMixShader);
  auto* mix = program ? dynamic_cast<Ulmara::ShaderInterface_VS_mat_PS_2tex_f*>(program->shaderInterface) : nullptr;
  L::SSpriteQuad quad;
  L::CSpriteObject* sprite = PlaceSprite(record, quad);
  if (!mix || !sprite) {
    DrawSprite(record);
    return;
  }
  // Without a target the place mixes towards its own look.
  const auto* target = dynamic_cast<const L::CSpriteObject*>(m_pBlendTarget);
  // A target that is no sprite, or has no texture at the moment, counts as none too. Just the
  // texture is borrowed: shape, place and colour stay those of the record's own sprite.
  Zarn::VideoMemory::CTextureBase* second = target && target->GetQuad().texture ? target->GetQuad().texture : quad.texture;
  mix->m_matrix = Zarn::Render::GetWorldViewProjection();
  mix->m_textures[0].texture = quad.texture;
  mix->m_textures[0].linear = true;
  mix->m_textures[1].texture = second;
  mix->m_textures[1].linear = true;
  // Passed on unclamped, so whoever sets the progress must keep it within 0 to 1.
  mix->m_floats[0] = m_fBlendProgress;
  L::DrawQuadTriangles(quad, sprite->GetWorldTransform().color, *program);
}

} // namespace Ovenfly
