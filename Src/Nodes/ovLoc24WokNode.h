#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A place of the restaurant 24 wok: a pulled item swings around the pan's
// centre and, let go, falls back onto the rim on the side it was pulled to.
// The wok sets the anchor, the rim radius and the picture offset when it
// hands an item over.
class CLoc24WokNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  void Update(const Vector2& pointer, float dt) override;

  Vector2 m_anchor{0.0f, 0.0f};
  float m_fRimRadius = 0.0f;
  Vector2 m_pictureOffset{0.0f, 0.0f};
};

} // namespace Ovenfly
