#pragma once

#include "Src/Apparatus/Location20/ovLoc20Combiner.h"

namespace Ovenfly {

// Restaurant 27's plates: restaurant 20's combiner drawn by restaurant 27's
// plate nodes. A plate that comes back shows what its dragged item showed, a
// plate is lifted by its picture for every kind of pointer, the combiner's
// own plate is never dropped back onto its plates, and a dropped item sounds
// on the appliance it came from.
class CLoc27Combiner : public CLoc20Combiner {
public:
  using CLoc20Combiner::CLoc20Combiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void OnItemArrived(int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void PickUpItem(CItemNode* plate) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  bool MoveItem(CItemNode* dragged, CItemNode* plate) override;

  // The drop sound of the appliance the dragged item came from; a drop or a
  // move onto a plate plays it first.
  void PlaySourceDropSound(CItemNode* dragged);

private:
  void BindPlatePart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen, int place);
  bool m_bPickedUp = false;
};

} // namespace Ovenfly
