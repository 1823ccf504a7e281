#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A plate or warmer place of the restaurant 29 bakery: a plate's content
// flown home lands without a sound; on the warmer it is a plain item node.
class CLoc29Node : public CItemNode {
public:
  using CItemNode::CItemNode;

  void UpdateOnCombiner(const Vector2& pointer, float dt) override;
};

} // namespace Ovenfly
