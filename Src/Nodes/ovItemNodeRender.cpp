// The drawing variants an appliance binds as an item node's render callable.
#include "Framework/Core/Render/ulDrawHelpers.h"
#include "Framework/Core/Render/ulResourceShader.h"
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Core/Render/ulVertex.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Apparatus/ovApparatusFactory.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"
#include "Src/Nodes/ovItemNode.h"
#include "ZarN/ZTransform.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;

} // namespace

// A cooker's sprite saturates with the pulse of a done item; without the
// shader it draws plainly.
void CItemNode::DrawCookerSprite(const SItemObject& record)
{
  auto* shader = dynamic_cast<Ulmara::CResourceShader*>(m_pSaturateShader);
  Ulmara::SShaderProgram* program = shader ? shader->GetProgram() : nullptr;
  auto* saturate =
      program ? dynamic_cast<Ulmara::ShaderInterface_VS_mat_PS_tex_f*>(program->shaderInterface) : nullptr;
  L::SSpriteQuad quad;
  L::CSpriteObject* sprite = PlaceSprite(record, quad);
  if (!saturate || !sprite) {
    DrawSprite(record);
    return;
  }
  const L::STransform2D& world = sprite->GetWorldTransform();
  const uint32_t colour = Ulmara::PackRGBA(world.color.r, world.color.g, world.color.b, world.color.a);
  Ulmara::SVertex vertices[6];
  const int order[6] = {0, 3, 2, 2, 1, 0};
  for (int i = 0; i < 6; ++i) {
    const int k = order[i];
    vertices[i] = Ulmara::MakeVertex({quad.positions[k].x, quad.positions[k].y}, colour, {quad.uv[k].x, quad.uv[k].y});
  }
  saturate->m_matrix = Zarn::Render::GetWorldViewProjection();
  saturate->m_textures[0].texture = quad.texture;
  saturate->m_textures[0].linear = true;
  saturate->m_floats[0] = m_fPulse;
  Ulmara::DrawVertexArray(vertices, 6, *program);
}

void CItemNode::RenderItem() { DrawItem(true); }

void CItemNode::RenderItemScaled() { DrawItem(false); }

void CItemNode::DrawItem(bool withSpine)
{
  const bool cooker = m_pOwner && m_pOwner->m_iKind == int(EApparatusKind::Cooker);
  DrawShownObjects(withSpine, [this, cooker](const SItemObject& record) {
    if (cooker)
      DrawCookerSprite(record);
    else
      DrawSprite(record);
  });
}

} // namespace Ovenfly
