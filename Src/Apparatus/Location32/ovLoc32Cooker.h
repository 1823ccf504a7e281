#pragma once
#include "Src/Apparatus/Location32/ovLoc32Zones.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// Restaurant 32's cooker with doors: every place is tapped, hovered and
// dropped on through its own zone in the layout instead of its bounds.
class CLoc32Cooker : public CCooker {
public:
  using CCooker::CCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  CLoc32PlaceZones m_lPlaceZones;

private:
  bool ProducesOutput(const CItemData& item) const;
};

} // namespace Ovenfly
