#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A place of the coffee shop's milk steamer: the spawner rule, except that
// every drink counts for the restaurant, tells the tasks the steamer was
// used and leaves the steamer's over-working animation running.
class CLoc33SteamerNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  void Update(const Vector2& pointer, float dt) override;

private:
  void FinishDrink();
};

// What the steamer node asks of its steamer once a drink is done.
class ISteamerPlaces {
public:
  virtual void PlayOverWorking(int place) = 0;

protected:
  ~ISteamerPlaces() = default;
};

} // namespace Ovenfly
