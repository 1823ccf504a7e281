#pragma once
#include <vector>

#include "Src/Apparatus/ovDispenser.h"

namespace Ovenfly {

class CLoc36DispenserNode;

// Restaurant 36's filling machine: a tap on its tap zone fills the first
// empty place, whose node plays the fill and ends it; places are hit
// through their selection zones, filled ones taken while nothing fills.
// The machine shows its "Active" parts while a place fills, its "Idle"
// ones otherwise.
class CLoc36Dispenser : public CDispenser {
public:
  using CDispenser::CDispenser;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void OnItemLeftPlace(int place) override;
  void UnbindLayout() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TurnOn(int place, bool empty) override;

  // Shows the state parts of the current level for idle or active.
  virtual void ShowStateParts(bool idle);

  std::vector<CLoc36DispenserNode*> m_lDispenserNodes; // in m_lItemNodes, which owns them
  std::vector<Ulmara::Layout::IObject*> m_lStateParts;  // the layout's
  Ulmara::Layout::IObject* m_pTapZone = nullptr;        // the layout's

private:
  int PickUp(const Vector2& point, IItemNode** dragSlot);
  int StartFill(const Vector2& point);
};

} // namespace Ovenfly
