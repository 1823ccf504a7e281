#pragma once
#include <array>

#include "Src/Apparatus/ovAdditionalUpgrade.h"
#include "Src/Apparatus/ovCombiner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 30's serving board: plates take grilled dishes and garnishes
// and become the final dishes. A plate takes only as many items from
// grilled dishes as the capacity in force allows; it also draws its dishes
// in the customers' bubbles.
class CLoc30Combiner : public CCombiner, public CRequestBubble::DishLayoutDelegate {
public:
  static constexpr int kCountedPlates = 4;

  using CCombiner::CCombiner;

  void CreateItemNodes() override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemUsed(int place) override;
  void ResetForLevel() override;
  void UpdatePlateDish(CItemNode* plate) override;
  bool MoveItem(CItemNode* dragged, CItemNode* plate) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;
  void PickUpItem(CItemNode* plate) override;
  void LayoutDish(SRequestVisual& visual) override;

  bool CanDropOnPlate(const CItemNode* dragged, const CItemNode* plate) const;
  void ShowComponentObjects(CItemNode* plate);
  // Garnishes taken are no longer offered to the plate.
  static void RemoveHeldFromAccepted(CItemData& item);
  // Items on the plate that came with dropped dishes; 0 past plate 4.
  int GetPlateDishCount(int place) const;

  CAdditionalUpgrades m_capacity;

protected:
  bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const override;

private:
  // Null, with a log line, past the counted plates.
  int* PlateDishCount(int place);

  std::array<int, kCountedPlates> m_PlateDishCounts{};
};

} // namespace Ovenfly
