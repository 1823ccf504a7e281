#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A place of the restaurant 35 boiler: the cooker rule, except that a done
// item pulses even on a disabled place, lands with the home-drop sound and
// keeps its effects when it is used.
class CLoc35ItemNode : public CItemNode {
public:
  CLoc35ItemNode(const char* name, CApparatus* owner, bool dragNode);

  // A cooker's place runs its rule whatever its marks; the rule tests them
  // after the pulse.
  void Update(const Vector2& pointer, float dt) override;
  void UpdateOnCooker(const Vector2& pointer, float dt) override;

protected:
  // The pulse already moved before the rule; only a burn restarts it.
  void StepPulse(float dt) override;
};

} // namespace Ovenfly
