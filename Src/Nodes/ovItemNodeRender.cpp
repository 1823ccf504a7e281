// The drawing variants an appliance binds as an item node's render callable.
#include "Framework/Core/Render/ulShaderInterface.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusKind.h"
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
  Ulmara::SShaderProgram* program = L::GetShaderBinding(m_pSaturateShader);
  // The cast checks that the program takes what is filled in below: a matrix, a texture and a
  // float. A program with another interface gives null and leads to the plain drawing.
  auto* saturate =
      program ? dynamic_cast<Ulmara::ShaderInterface_VS_mat_PS_tex_f*>(program->shaderInterface) : nullptr;
  L::SSpriteQuad quad;
  // Fills the quad as well as finding the sprite, so the quad may be used only when a sprite came
  // back.
  L::CSpriteObject* sprite = PlaceSprite(record, quad);
  if (!saturate || !sprite) {
    DrawSprite(record);
    return;
  }
  // The interface belongs to the shader program, not to this node, so every value is written again
  // before each draw.
  saturate->m_matrix = Zarn::Render::GetWorldViewProjection();
  saturate->m_textures[0].texture = quad.texture;
  saturate->m_textures[0].linear = true;
  saturate->m_floats[0] = m_fPulse;
  L::DrawQuadTriangles(quad, sprite->GetWorldTransform().color, *program);
}

// Draws with the spine flag set; RenderItemScaled goes through the same DrawItem with it cleared.
void CItemNode::RenderItem() { DrawItem(true); }

void CItemNode::RenderItemScaled() { DrawItem(false); }

// Draws each sprite with its own shader helper at the node's displacement and draw scale. Records
// that are no sprite, or lack a helper or texture, are skipped.
void CItemNode::RenderPlacedItem()
{
  DrawShownObjects(true, [this](const SItemObject& record) {
    auto* sprite = dynamic_cast<L::CSpriteObject*>(record.object);
    L::ShaderHelper* helper = sprite ? sprite->GetShaderHelper() : nullptr;
    if (!helper || !sprite->GetQuad().texture)
      return;
    // Quad and transform are copies, so moving and scaling them here leaves the layout's sprite as
    // it was.
    L::SSpriteQuad quad = sprite->GetQuad();
    L::STransform2D world = sprite->GetWorldTransform();
    // Drawn position 200 with displacement -30 puts the sprite at 170.
    world.x = record.drawnPosition.x + m_displacement.x;
    world.y = record.drawnPosition.y + m_displacement.y;
    const Vector2 size = sprite->GetBaseSize();
    // The scale is applied to the base size in every frame, so it does not build up: 80 x 40 at
    // scale 0.5 stays 40 x 20 however often it is drawn.
    L::PlaceSpriteQuad(quad, world, {size.x * m_fDrawScale, size.y * m_fDrawScale});
    L::DrawSpriteQuad(quad, world.color, *helper);
  });
}

void CItemNode::DrawItem(bool withSpine)
{
  // Decided once for all records of the node. A node without an owner counts as no cooker and
  // draws plainly.
  const bool cooker = m_pOwner && m_pOwner->m_iKind == int(EApparatusKind::Cooker);
  DrawShownObjects(withSpine, [this, cooker](const SItemObject& record) {
    if (cooker)
      DrawCookerSprite(record);
    else
      DrawSprite(record);
  });
}

} // namespace Ovenfly
