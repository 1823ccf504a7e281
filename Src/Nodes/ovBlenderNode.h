#pragma once
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

// What a drink node asks of its appliance when a drink is done: the state
// Spine parts start over and play the finished animation.
class IStateAnimations {
public:
  virtual void ResetPartSpines() = 0;
  virtual bool PlayStateAnimation(int state, bool loop) = 0;

protected:
  ~IStateAnimations() = default;
};

// A place of a blender (or the node that carries its drink): the drink is
// made while the node works, waits on the place once finished and spoils
// when its ingredient expires or the appliance's burn time runs out.
class CBlenderNode : public CApparatusNode {
public:
  CBlenderNode(const char* name, CApparatus* owner, bool dragNode, int keepPosition);
  ~CBlenderNode() override;

  // Also the item state's reset, unless the node only borrows it.
  void Reset() override;
  void OnWorking(const Vector2& pointer, float dt) override;
  void OnIdle(const Vector2& pointer, float dt) override;

  bool OwnsItemData() const { return m_bOwnsItem; }
  // The drink is done: its held items take the appliance's condition, the
  // base ingredient joins them and so names the dish they make.
  void FinishDrink();

protected:
  CBlenderNode(const char* name, CApparatus* owner, bool dragNode, int keepPosition, bool ownsItem);

protected:
  void Overflow();

private:
  // Stage 3 with condition 4 and the burned effects; the node rests.
  void Spoil(int apparatusState);

  bool m_bOwnsItem;
};

// A place of a dispenser: filled and overflowing as a blender's drink. Its
// drag node has no item state of its own; it shows the place's.
class CDispenserNode : public CBlenderNode {
public:
  CDispenserNode(const char* name, CApparatus* owner, bool dragNode)
      : CBlenderNode(name, owner, dragNode, 1, !dragNode)
  {
  }
};

} // namespace Ovenfly
