#pragma once

#include "Src/Apparatus/Location20/ovLoc20Boiler.h"

namespace Ovenfly {

// Restaurant 27's contact grill: restaurant 20's boiler that judges hovers
// and drops at the pointer itself, and whose taken items carry their effect
// pictures until they are handed over or come back.
class CLoc27ContactGrill : public CLoc20Boiler {
public:
  using CLoc20Boiler::CLoc20Boiler;
  ~CLoc27ContactGrill() override;

  void OnItemArrived(int place) override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;

protected:
  Vector2 HoverPoint(const Vector2& pointer, const CItemNode* /*dragged*/) const override { return pointer; }

private:
  void DestroyDragEffects();
};

} // namespace Ovenfly
