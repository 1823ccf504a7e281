#pragma once
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The cooker of restaurant 7: its "Active" state parts show while an item
// lies on a place and hide once it is taken or used. Restaurant 28's cooker
// builds on these three overrides.
class CLoc7Cooker : public CCooker {
public:
  using CCooker::CCooker;

  void OnItemArrived(int place) override;
  void OnItemUsed(int place) override;
  void TakeItem(CItemNode* place) override;

  // The current level's "Active" parts of the place and of no place.
  void ShowActiveParts(int place, bool show);
};

} // namespace Ovenfly
