#pragma once
#include <vector>

#include "Src/Apparatus/ovDispenser.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CLoc33DispenserNode;

// The coffee shop's cream dispenser: a cup dropped on a place gets the
// cream and is topped for the cooking time while its Spine picture plays
// the animation named after its contents (sorted by name, the cream last).
// More can be dropped on a cup in a place, which renames the animation and
// keeps its progress. A finished cup is tapped and dragged away; a tap on
// the body starts or stops the first place.
class CLoc33CreamDispenser : public CDispenser, public CRequestBubble::DishLayoutDelegate {
public:
  using CDispenser::CDispenser;

  void CreateItemNodes() override;
  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  // Each place hits with its zone, shows its cup container and pours with
  // its effect of the current level.
  void RefreshPresentation() override;
  // Nothing of the kitchen layout is kept past it.
  void UnbindLayout() override;
  void AcquireResources() override;
  void ReleaseResources() override;
  // A place's own pour effect goes with the appliance's.
  void StartActiveEmitters(int place, bool empty) override;
  void StopActiveEmitters(int place) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  // Only the used cup's place empties; the other cups stay.
  void OnItemUsed(int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  // A cup that takes the single item dragged over it grows.
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // The cream is bought with the dispenser: it follows its level, and each
  // level bought is reported.
  bool SetUpgradeLevel(int level, bool force) override;
  void LayoutDish(SRequestVisual& visual) override;

  // Whether the place's item has an output once the record is added.
  bool AddItem(const SItemRecord& record, CApparatusNode* place);
  bool AcceptsItem(const CApparatusNode* dragged, const CApparatusNode* place) const;
  bool HoldsBaseIngredient(const std::vector<SItemRecord>& held) const;
  // The place's Spine pictures of its contents show; the last becomes the
  // cup picture that plays.
  void ShowIngredientSpines(CLoc33DispenserNode* place);
  CLoc33DispenserNode* FindCupPlace(int place) const;

  std::vector<Ulmara::Layout::IObject*> m_lOutputContainers;
  std::vector<Ulmara::Layout::IObject*> m_lPlaceZones; // every level's, not owned
  std::vector<Ulmara::Layout::IObject*> m_lPourEffects; // the places' "Active" effects of every level, not owned
  std::vector<Ulmara::Layout::IObject*> m_lHeldEffects; // those whose resources are held
  std::vector<char> m_Highlighted; // by place number - 1
  std::vector<const CDish*> m_lIgnoredInput;

private:
  // The cup's contents sorted by name with the cream last, as the
  // animation names them.
  void SortCup(CApparatusNode* place);
  // The place's layout parts of the current level.
  void SelectLevelParts(CLoc33DispenserNode& place);
  bool TakesHovered(const CApparatusNode& place, const Vector2& at, const CApparatusNode* dragged) const;
  void EnlargePlace(CApparatusNode& place, bool enlarged);
  // The scaler lets go of the places' pictures, restored first.
  void ForgetHighlights();
  void PlayDropSound(const COutputItem* item) const;
  void TakeFromPlace(CLoc33DispenserNode* place, IItemNode** dragSlot);
};

} // namespace Ovenfly
