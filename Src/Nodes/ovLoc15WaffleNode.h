#pragma once
#include "Src/Nodes/ovMultiCookerNode.h"

namespace Ovenfly {

// An iron of the restaurant 15 waffle cooker (or its drag node). The cooker
// times the baking; the node lets a done waffle burn when left, and its
// pictures grow and fade in while the iron closes.
class CLoc15WaffleNode : public CMultiCookerNode {
public:
  CLoc15WaffleNode(const char* name, CApparatus* owner, bool dragNode) : CMultiCookerNode(name, owner, dragNode, true)
  {
  }

  // The pictures of the current variant at full size and opacity, shown
  // (those with a delay after it) or hidden.
  void ShowObjects(bool show);
  // Every shown picture at that fraction of its size, or of full opacity.
  void SetObjectsScale(float x, float y);
  void SetObjectsAlpha(float alpha);
  // The held items take the condition; the pictures of that stage show.
  void SetCondition(int condition, int stage);
};

} // namespace Ovenfly
