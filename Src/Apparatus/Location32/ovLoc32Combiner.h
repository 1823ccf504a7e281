#pragma once
#include "Src/Apparatus/Location32/ovLoc32Zones.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 32's plate table: every plate is touched through its own zone
// in the layout, and pictures of "IngredientTypeID" 0 show a lone
// ingredient on a plate until the plate becomes a dish; customers' bubbles
// never show them.
class CLoc32Combiner : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  using CCombiner::CCombiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void UnbindLayout() override;
  CItemData* FindOutputItem(const char* dish, int place) override;
  void UpdatePlateDish(CItemNode* plate) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void LayoutDish(SRequestVisual& visual) override;

  CLoc32PlaceZones m_lPlateZones;
};

} // namespace Ovenfly
