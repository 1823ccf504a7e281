#pragma once
#include "Src/Apparatus/Location30/ovLoc30Heap.h"

namespace Ovenfly {

// Restaurant 33's heap: restaurant 30's mesh hit test, and table pictures
// that show "Active" while a portion is carried away and "Idle" otherwise.
class CLoc33Heap : public CLoc30Heap {
public:
  using CLoc30Heap::CLoc30Heap;

  void RefreshPresentation() override;
  void ReturnPortion(const Vector2& from) override;
  void RefreshIngredientParts(bool visible) override;
  void StartDrag() override;

  void ShowIdleTable() { ShowTable("Idle", "Active"); }
  void ShowActiveTable() { ShowTable("Active", "Idle"); }

private:
  // The current level's table pictures of one state shown, of the other hidden.
  void ShowTable(const char* shown, const char* hidden);
};

} // namespace Ovenfly
