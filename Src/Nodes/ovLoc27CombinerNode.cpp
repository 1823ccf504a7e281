/*
 * Draws the shown sprites of a combiner plate from cached quads. The constructor installs
 * RenderPlate as the render function; for each shown record it asks PlateQuad for a quad, which is
 * laid out again once the record's placed mark is cleared or its object is replaced.
 */
#include "Src/Nodes/ovLoc27CombinerNode.h"

#include "Framework/Layout/ulShaderHelper.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovItemObject.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

CLoc27CombinerNode::CLoc27CombinerNode(const char* name, CApparatus* owner, bool dragNode)
    : CItemNode(name, owner, dragNode)
{
  SetRenderFunction([this] { RenderPlate(); });
}

const L::SSpriteQuad* CLoc27CombinerNode::PlateQuad(SItemObject& record)
{
  SCachedQuad& cached = m_quads[&record];
  if (m_bDragNode || !record.placed || cached.object != record.object) {
    if (!PlaceSprite(record, cached.quad)) {
      // The lookup above has already made an entry, so a failed layout removes it and RenderPlate
      // skips the record.
      m_quads.erase(&record);
      return nullptr;
    }
    cached.object = record.object;
    record.placed = true;
  }
  return &cached.quad;
}

void CLoc27CombinerNode::RenderPlate()
{
  DrawShownObjects(true, [this](const SItemObject& shown) {
    // The record is our item's own; drawing marks it laid out.
    auto& record = const_cast<SItemObject&>(shown);
    auto* sprite = static_cast<L::CSpriteObject*>(record.object);
    const L::SSpriteQuad* quad = PlateQuad(record);
    if (L::ShaderHelper* helper = quad ? sprite->GetShaderHelper() : nullptr)
      L::DrawSpriteQuad(*quad, sprite->GetWorldTransform().color, *helper);
  });
}

} // namespace Ovenfly
