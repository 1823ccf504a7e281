#pragma once
#include <unordered_map>

#include "Framework/Layout/ulSpriteObject.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A plate of the restaurant 27 combiner: a place node lays each sprite out
// once and draws it from that layout until the object's mark is cleared by
// whoever changes its look; the drag node lays out every frame.
class CLoc27CombinerNode : public CItemNode {
public:
  CLoc27CombinerNode(const char* name, CApparatus* owner, bool dragNode);

  // The quad the sprite is drawn with; null when it has no picture.
  const Ulmara::Layout::SSpriteQuad* PlateQuad(SItemObject& record);

private:
  void RenderPlate();

  struct SCachedQuad {
    const Ulmara::Layout::IObject* object = nullptr;
    Ulmara::Layout::SSpriteQuad quad;
  };
  std::unordered_map<const SItemObject*, SCachedQuad> m_quads;
};

} // namespace Ovenfly
