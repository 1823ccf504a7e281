#pragma once
#include "Src/Nodes/ovBlenderNode.h"

namespace Ovenfly {

// A place of a multi-place blender (or its drag node): the appliance times
// the work; the node only draws, resets and shows its product.
class CMultiBlenderNode : public CBlenderNode {
public:
  CMultiBlenderNode(const char* name, CApparatus* owner, bool dragNode) : CBlenderNode(name, owner, dragNode, 0) {}

  void OnWorking(const Vector2& /*pointer*/, float /*dt*/) override {}
  void OnIdle(const Vector2& /*pointer*/, float /*dt*/) override {}

  // The product's pictures of the current ingredient level come on, at once
  // or after their delay.
  void ActivateObjects();
};

} // namespace Ovenfly
