#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// The bakery's assembly table: cakes are built on plates in layers, each
// layer only in its recipe's order, on a base the table itself lays out.
// A plate's Spine picture spreads a single dropped ingredient, and plates
// that take the dragged ingredient grow while it hovers over them. It also
// draws the bakery's dishes in the customers' bubbles.
class CLoc29Combiner : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  // The layered ingredients whose levels the bubbles draw, by index.
  static constexpr std::array<const char*, 6> kLayerIngredients{"RaspberryJam", "AppleJam", "BlueberryJam",
                                                                "KiwiJam",      "Dough",    "CakeFoil"};
  static constexpr int kDoughIndex = 4;
  static constexpr int kJams = 4;

  using CCombiner::CCombiner;
  ~CLoc29Combiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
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
  void UpdatePlateDish(CItemNode* plate) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  bool HoldsSpecialBaseIngredient(const std::vector<SItemRecord>& held) const;
  void UpdateTableIngredient();
  void OnPlateAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  bool CanAcceptItem(const CItemNode* dragged, const CItemNode* plate) const;
  int GetIngredientLevel(const char* name) const;
  // Only the next layer of a candidate recipe is accepted.
  static void UpdateAcceptedLayers(CItemData& item);

  bool m_bTableIngredientUsable = false;
  CIngredient* m_pSpecialBaseIngredient = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_lPlateSpines; // the layout's, by plate number - 1
  std::array<int, kLayerIngredients.size()> m_aiIngredientLevels{};
  std::vector<char> m_lPreview; // by plate number - 1

private:
  // The nested layout on a plate (or the drag node), shown with it.
  static void ShowNodeLayout(CItemNode* node, bool visible);
  void ShowPlatePictures(CItemNode* plate, const SItemRecord& added);
  void Preview(const Vector2& point, CItemNode* dragged);
  void EndPreview(size_t index);
  int LaySpecialBase(const Vector2& point);
  void ServeSpecialBase(CItemNode* plate);
  // The restaurant's sound object of that kind for the item's first
  // ingredient, when it holds one.
  void PlayIngredientSound(const CItemData& item, int kind) const;
  bool HoldsPictureResources(const Ulmara::Layout::IObject* picture) const;
  template <class Visit>
  void ForResourceObjects(Visit visit) const;
};

} // namespace Ovenfly
