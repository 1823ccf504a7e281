#pragma once
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// Restaurant 36's fridge: plates without a table stock, filled only by
// drops and moves and touched through their pictures; a tap holds a plate,
// which a drag then carries away.
class CLoc36Fridge : public CCombiner {
public:
  using CCombiner::CCombiner;

  void CreateItemNodes() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  bool MoveItem(CItemNode* dragged, CItemNode* plate) override;
};

} // namespace Ovenfly
