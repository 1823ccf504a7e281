#pragma once
#include <vector>

#include "Src/Apparatus/Location20/ovLoc20Grill.h"

namespace Ovenfly {

// Restaurant 27's open grill: restaurant 20's grill whose upgrade effects
// belong to one level each and loop from a random phase, whose items sound
// on the appliance they came from, carry their effect pictures along when
// dragged and are lifted less. Restaurant 36's grill builds on it.
class CLoc27Grill : public CLoc20Grill {
public:
  using CLoc20Grill::CLoc20Grill;
  ~CLoc27Grill() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void AcquireResources() override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void Update(const Vector2& pointer, float dt) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;

  // Effect parts of one upgrade level (the layout's), in binding order.
  std::vector<Ulmara::Layout::IObject*> m_vecUpgradeEffects;
};

} // namespace Ovenfly
