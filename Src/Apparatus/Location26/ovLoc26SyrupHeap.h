#pragma once
#include "Src/Apparatus/Location26/ovLoc26Candy.h"
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// Restaurant 26's syrup heap: it is touched only inside its turned zones of
// the current level, hands a portion out without lift, and its click action
// serves cookers only.
class CLoc26SyrupHeap : public CHeap {
public:
  using CHeap::CHeap;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  bool HitTest(const Vector2& point) const override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  CPlaceSelectionZones m_selectionZones;
};

} // namespace Ovenfly
