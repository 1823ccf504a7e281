#pragma once
#include <utility>
#include <vector>

#include "Src/Apparatus/ovWarmer.h"

namespace Ovenfly {

// Restaurant 30's food warmer: it keeps grilled dishes only, shows each as a
// whole nested layout on its place and on the drag node, and moves the
// shown pictures between nodes by their ingredient keys. Later restaurants
// reuse its layout walk and picture matching.
class CLoc30FoodWarmer : public CWarmer {
public:
  using CWarmer::CWarmer;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // The drag node takes the place's dish with its matching pictures.
  void PickUpItem(CItemNode* place) override;
  // A dish whose preparation is "Grill".
  bool CanHold(const COutputItem* item) const override;

  // Shows a nested layout on the node, placed, scaled and turned; its first
  // scene becomes the node's dish-layout root. The walk stops at the first
  // nested scene, which is walked in turn.
  static void ShowLayoutObjects(CItemNode* node, Ulmara::Layout::IObject* scene, float x, float y, float scaleX,
                                float scaleY, float angle, int index);
  // While the drag node carries a dish, its dish-layout root stays at the
  // point where the dish was taken: the node draws the pictures displaced
  // by the pointer's travel.
  static void FollowDragRoot(CItemNode* drag, const Vector2& takenAt);
  // The target shows exactly its pictures that match a shown one of the
  // source.
  static void MatchShownObjects(const CItemData& source, CItemData& target, int restaurant);
  // Same "IngredientTypeID", ingredient, "IngredientUpgrade" and
  // "IngredientCondition".
  static bool IsSamePicture(const Ulmara::Layout::IObject* a, const Ulmara::Layout::IObject* b, int restaurant);

  // The dish objects bound to each place: place number and object (the
  // layout's), the latest first.
  std::vector<std::pair<int, Ulmara::Layout::IObject*>> m_vecDishObjects;

protected:
  // The shown dish under the point moves to the drag node; null when none.
  CItemNode* TakeTappedDish(const Vector2& point, IItemNode** dragSlot);

private:
  void ShowDishObjects(int place, bool visible);
  void HideDragRoot();
};

} // namespace Ovenfly
