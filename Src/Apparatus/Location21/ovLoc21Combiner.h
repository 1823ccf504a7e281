#pragma once
#include <array>
#include <map>
#include <vector>

#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// The serving counter of restaurant 21, where drinks are put together in
// cups. The cup (an "Input" ingredient) chooses the picture set of a plate
// and of the drag node; sugar pictures follow the number of sugars and the
// sleeve and lid the cup's level. It also draws the drinks asked for in the
// customers' bubbles. Restaurants 26, 30 and 32 register their bubble
// drawing through its RegisterSpineEvents.
class CLoc21Combiner : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  static constexpr int kPlates = 4;

  using CCombiner::CCombiner;
  ~CLoc21Combiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void AcquireResources() override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  // Only the first complete output finishes the plate, at once.
  void UpdatePlateDish(CItemNode* plate) override;
  // Without a source the plate only shows its new items.
  bool MoveItem(CItemNode* source, CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  // The pictures of a part's sub-layout join the node's item at the
  // part's place; the first part becomes the node's drawing.
  void AttachPart(Ulmara::Layout::CLayout2D* kitchen, Ulmara::Layout::IObject* part, CItemNode* node);
  // What the plate still takes: up to three sugars beside its other items.
  void UpdateAcceptedItems(CItemNode* plate);
  // The node's pictures from the set of its cup: its items, the sugar
  // picture of their count, the sleeve and lid of the cup's level.
  void ShowIngredientParts(CItemNode* node);
  // The appliance handing out the ingredient of the node's first shown
  // picture plays the sound.
  void PlaySourceSound(CItemNode* node, int sound);
  // The input ingredient held last (in that order); null when none.
  CIngredient* CupOf(const std::vector<SItemRecord>& items) const;

  std::vector<CIngredient*> m_lInputIngredients;
  std::map<CIngredient*, std::array<Ulmara::Layout::IObject*, kPlates>> m_mOutputParts; // by place 1 to 4
  std::map<CIngredient*, Ulmara::Layout::IObject*> m_mDragParts;
};

} // namespace Ovenfly
