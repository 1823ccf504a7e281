#pragma once
#include "Src/Apparatus/Location7/ovLoc7Cooker.h"

namespace Ovenfly {

// Restaurant 28's cooker: one zone over the whole appliance starts cooking
// on the first free place, and its table pictures follow the ingredient's
// or the appliance's level.
class CLoc28Cooker : public CLoc7Cooker {
public:
  using CLoc7Cooker::CLoc7Cooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  Vector2 GetPartPosition(const char* part, int place) override;
  // Only the appliance-wide zone; a layout without one is never hit.
  bool HitTest(const Vector2& point) const override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  Ulmara::Layout::IObject* m_pZone = nullptr; // the layout's
};

} // namespace Ovenfly
