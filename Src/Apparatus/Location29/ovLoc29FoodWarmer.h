#pragma once
#include <vector>

#include "Src/Apparatus/Location30/ovLoc30FoodWarmer.h"

namespace Ovenfly {

// The bakery's food warmer: restaurant 30's warmer with a door on each
// place, drawn by plain parts ("DraggedOff" open, "DraggedOn" closed). A
// door opens while a cooked cake hovers over its empty place and closes as
// the cake lands, goes back or is used. It keeps only cooked dishes and
// plays the restaurant's per-ingredient sounds.
class CLoc29FoodWarmer : public CLoc30FoodWarmer {
public:
  using CLoc30FoodWarmer::CLoc30FoodWarmer;

  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // The generic warmer's fading parts are the doors here, which only the
  // door operations show.
  void ShowStateParts(int /*place*/) override {}
  void UpdatePlaceParts(int /*place*/, float /*dt*/) override {}
  // Any output of this warmer, unlike restaurant 30's grilled ones.
  bool CanHold(const COutputItem* item) const override { return CWarmer::CanHold(item); }

  void PlayDoorOpen(int place, bool force);
  void PlayDoorClose(int place, bool force);
  bool IsDoorClosed(int place) const;
  // As restaurant 30's, with "ObjectDepiction" as a further key.
  static void MatchShownPictures(const CItemData& source, CItemData& target, int restaurant);

  std::vector<char> m_lDoorClosed; // by place number - 1

private:
  // A dragged item in its Dragged state whose output this warmer keeps.
  CItemNode* KeptItem(IItemNode* dragged) const;
  void SetDoorParts(int place, bool open);
  void PlayNamedSound(const char* sound) const;
  // The restaurant's sound object of that kind for the item's first
  // ingredient, when it holds one.
  void PlayIngredientSound(const CItemData& item, int kind) const;
  void ShowPlaceLayout(int place, bool visible);
  void HideDragLayout();
  template <class Visit>
  void ForHeldPictures(Visit visit) const;
};

} // namespace Ovenfly
