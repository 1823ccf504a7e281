#pragma once
#include "Src/Apparatus/ovTrashBin.h"

namespace Ovenfly {

// Restaurant 32's bin is touched through one dummy zone of the layout: the
// lid, the drop and taps all answer to it instead of the bin's picture.
class CLoc32TrashBin : public CTrashBin {
public:
  using CTrashBin::CTrashBin;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void UnbindLayout() override;
  // The zone's offset for key -1, whatever the part; (0, 0) otherwise or
  // without a zone.
  Vector2 GetPartPosition(const char* part, int place) override;
  // A bin without its zone is never hit.
  bool HitTest(const Vector2& point) const override;

  Ulmara::Layout::IObject* m_pZone = nullptr; // the layout's
};

} // namespace Ovenfly
