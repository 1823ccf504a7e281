#pragma once
#include "Src/Nodes/ovLoc15BlenderNode.h"

namespace Ovenfly {

// A place of restaurant 26's blender, or its drag node: it mixes and draws
// as restaurant 15's does.
class CLoc26BlenderNode : public CLoc15BlenderNode {
public:
  using CLoc15BlenderNode::CLoc15BlenderNode;
};

} // namespace Ovenfly
