#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A plate of restaurant 15's combiner (or its drag node). Its pictures hold
// resources only for their ingredient's current level, even for an
// ingredient whose looks follow another one.
class CLoc15PlatesNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  bool IsLevelObject(const Ulmara::Layout::IObject* object) const;
  void RequestLevelObjects();
  void ReleaseLevelObjects();
};

} // namespace Ovenfly
