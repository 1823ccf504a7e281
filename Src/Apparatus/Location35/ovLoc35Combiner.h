#pragma once
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

class CDish;

// Restaurant 35's assembly table: plates and the table are hit through
// their zones, a plate's dish is found by exact item counts, a plate takes
// a component while some candidate dish still needs more of it, and each
// added ingredient is pictured at the next stacking position.
class CLoc35Combiner : public CCombiner {
public:
  using CCombiner::CCombiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  bool HitTest(const Vector2& point) const override;
  void UnbindLayout() override;
  void UpdatePlateDish(CItemNode* plate) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void DropItemOnPlate(CItemNode* dragged, CItemNode* plate) override;

  // The dish's components in recipe order, each at the next position.
  void ShowComponentObjects(CItemNode* plate, const CDish& dish);

  CLoc35Zones m_zones;
};

} // namespace Ovenfly
