#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The carried portion of restaurant 15's batter bowl. It runs its item's
// state whatever the node's marks: the bowl may switch off while a portion
// is on its way. A used portion drops with a sound and is not counted off
// the bowl; a thrown-away one just goes.
class CLoc15HeapNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  void Update(const Vector2& pointer, float dt) override;
};

} // namespace Ovenfly
