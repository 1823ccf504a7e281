#pragma once
#include "Src/Apparatus/ovAdditionalUpgrade.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

struct SItemObject;

// Restaurant 30's grill basket: one plate on which raw ingredients are
// stacked, up to a capacity that grows with the player's progress, shown
// and held in recipe order whatever order they came in. The full basket is
// pressed and pulled to carry its content to the grill.
class CLoc30GrillBasket : public CCombiner {
public:
  using CCombiner::CCombiner;

  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  // A tapped heap's item goes straight onto the basket.
  void ReceiveItem(const SItemRecord& record, CApparatus* source) override;
  void UpdatePlateDish(CItemNode* plate) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  // The content leaves combined, for the grill.
  void PickUpItem(CItemNode* plate) override;

  bool IsAccepted(const COutputItem* item, const CItemNode* plate) const;
  void ShowComponentObjects(CItemNode* plate);
  // The held items follow the dish's recipe order; their stack positions
  // stay ascending.
  static void OrderHeldItems(const CDish* dish, CItemData& item);
  // Room for one more item: a capacity is in force and at least the held
  // count (the base counts).
  bool HasRoom(const CItemNode* plate) const;

  CAdditionalUpgrades m_capacity;
  SItemObject* m_pBaseObjectRecord = nullptr; // the drag node's

protected:
  bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const override;

private:
  // Adds the item at the next stack position and finds the dish again.
  void StackItem(CItemNode* plate, SItemRecord record);
  void SendIngredientAmount();
};

} // namespace Ovenfly
