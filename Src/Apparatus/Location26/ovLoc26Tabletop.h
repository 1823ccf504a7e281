#pragma once
#include <vector>

#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 26's tabletop: candies from the presses are finished on plates
// with sticks, bows, wrappers or a second candy. Items are taken by exact
// (item, condition) pairs, with a rule for the sugar inside a candy; plates
// show the candy pictures, sound like the press or pile an item comes from,
// and are carried exactly at the pointer.
class CLoc26Tabletop : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  using CCombiner::CCombiner;

  void RegisterSpineEvents() override;
  void SetEnabled(bool enabled, int place) override { SetPlacesEnabled(enabled, place); }
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  static bool HoldsSugar(CItemNode& node);
  // True also without sugar.
  static bool IsAllSugarCooked(CItemNode& node);
  static void SetSugarCondition(CItemNode& node, int condition);
  // Every held (item, condition) of the dragged item is among the plate's
  // accepted pairs; a dragged item holding nothing always fits.
  static bool AcceptsAllItems(CItemNode& plate, CItemNode& dragged);
  void RequestNodePictures(CItemNode& node);

  std::vector<Ulmara::Layout::IObject*> m_vecAcquiredObjects; // the layout's
};

} // namespace Ovenfly
