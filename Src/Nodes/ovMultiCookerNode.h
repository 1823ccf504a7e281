#pragma once
#include "Src/Nodes/ovBlenderNode.h"

namespace Ovenfly {

// A pan of a multi-place cooker (or its drag node, which shows the item
// state of the pan it carries): the pan cooks its item by itself, lets it
// burn down when left and shows each stage with its own Spine animation.
class CMultiCookerNode : public CBlenderNode {
public:
  CMultiCookerNode(const char* name, CApparatus* owner, bool dragNode)
      : CBlenderNode(name, owner, dragNode, 0, !dragNode)
  {
  }

  void Update(const Vector2& pointer, float dt) override;
  void OnPlaced(const Vector2& pointer, float dt) override;
  void OnWorking(const Vector2& pointer, float dt) override;
  void OnIdle(const Vector2& pointer, float dt) override;
  void OnDragged(const Vector2& pointer, float dt) override;
  void OnReturning(const Vector2& pointer, float dt) override;

  // The Spine picture of the stage (0 raw, 2 cooked, 3 burned) plays from
  // its start; the others are hidden.
  void ShowStageAnimation(int stage);
  // Some Spine picture of the item still plays: the pan cannot be taken.
  bool IsAnimationPlaying() const;

protected:
  // A drag node with its own item state, for cookers that copy the carried
  // item over.
  CMultiCookerNode(const char* name, CApparatus* owner, bool dragNode, bool ownsItem)
      : CBlenderNode(name, owner, dragNode, 0, ownsItem)
  {
  }
  // The item's effects of its state ("Burning" once burned, else "Active")
  // show and start.
  void ShowStateEffects();
  bool IsStateEffect(const Ulmara::Layout::IObject* object) const;

private:
  void Burn();
  void Cook();

  bool m_bSpinesRegistered = false;
};

} // namespace Ovenfly
