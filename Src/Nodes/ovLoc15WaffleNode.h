#pragma once
#include <vector>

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
  void SetCondition(int condition, int stage) { ShowCondition(*m_pItemData, condition, stage); }
  // The same for an item state of another node.
  static void ShowCondition(CItemData& item, int condition, int stage);
  // A waffle that burns here swaps its effects too.
  void OnWorking(const Vector2& pointer, float dt) override;
  // With a source, its effect entries first; then the effects of the
  // item's state loop and the others die out.
  void RefreshStateEffects(const CItemData* source);
  // The resources of the pictures the iron may show (no burned ones in
  // automatic mode), kept so that exactly those are let go.
  void RequestObjects();
  void ReleaseObjects();

private:
  std::vector<const Ulmara::Layout::IObject*> m_lRequested;
};

} // namespace Ovenfly
