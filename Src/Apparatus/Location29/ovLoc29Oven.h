#pragma once
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The bakery's oven: an assembled cake dragged over a free place's drop
// zone opens that door, and dropped there it bakes. Cooked cakes darken
// through the saturation shader and stand behind half-open doors; each
// upgrade level has its own doors and drop zones.
class CLoc29Oven : public CCooker {
public:
  using CCooker::CCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void OnPlacePickedUp(int place) override;
  void ShowPlaceIndicator(int place) override;
  void MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition) override;
  void TakeItem(CItemNode* place) override;

  void StopActiveEffects(int place);
  // The drop zone of the place at the current level; null when it has none.
  Ulmara::Layout::IObject* ZoneOf(int place) const;

  std::vector<Ulmara::Layout::IObject*> m_lDropZones;   // the layout's
  std::vector<Ulmara::Layout::IObject*> m_lZonePerPlace; // by place number - 1

private:
  // The nested layout a node shows its pictures on.
  static void ShowNodeLayout(CItemNode* node, bool visible);
  bool OwnsOutput(const COutputItem* item) const;
  // The place's pictures turn to their variant of the condition ("Cooked",
  // "Raw", or none).
  void ShowConditionVariant(CItemNode* node, const char* condition);
  // Of the place's highest visible layer only its "Burned" pictures stay.
  void ShowBurnedLayer(CItemNode* node);
  // The level's "Active" and "Idle" parts of the places.
  void ShowIdleParts();
  void PlayIngredientSound(const CItemData& item, int kind) const;
  bool HoldsPictureResources(const Ulmara::Layout::IObject* picture) const;
  template <class Visit>
  void ForResourceObjects(Visit visit) const;
};

} // namespace Ovenfly
