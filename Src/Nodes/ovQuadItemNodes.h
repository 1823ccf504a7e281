#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A spawner place of restaurant 14: hit by its selection quad, which, with
// the bounds, comes from the first object bound to it only.
class CLoc14ItemNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  bool HitTest(const Vector2& point) const override { return CApparatusNode::HitTest(point); }
  void SetBounds(const Ulmara::Layout::IObject* object) override
  {
    // A quad whose first two corners share x was never set.
    if (m_hitQuad[0].x != m_hitQuad[1].x)
      return;
    CItemNode::SetBounds(object);
    SetSelectionZone(object);
  }
};

// A plate of restaurant 17 (and of the tabletops built on it): hit by its
// selection quad, taken from every object bound to it, the last one winning;
// its bounds, angle and home stay its own.
class CLoc17ItemNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  bool HitTest(const Vector2& point) const override { return CApparatusNode::HitTest(point); }
  void SetBounds(const Ulmara::Layout::IObject* object) override { SetSelectionZone(object); }
};

} // namespace Ovenfly
