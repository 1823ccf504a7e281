#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// Restaurant 30's heap: its touch area is the free-form mesh of its
// "SelectionZone" dummy, not the selection rectangle.
class CLoc30Heap : public CHeap {
public:
  using CHeap::CHeap;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  // Without a zone there is no shape, so nothing is hit.
  bool HitTest(const Vector2& point) const override;
  void UnbindLayout() override;

  Ulmara::Layout::IObject* m_pSelectionZone = nullptr; // the layout's
};

} // namespace Ovenfly
