#pragma once
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The grill of restaurant 20: raw ingredients it can grill are dropped on
// its places or sent by a heap, and cook on the cooker's timers. A
// background animation and effect run all the time, "Unlocked" parts show
// from their level on, and the appliance that supplies the ingredient
// sounds its steps. Restaurant 27 counts its grilled food. Restaurant 27's
// grill builds on it.
class CLoc20Grill : public CCooker {
public:
  using CCooker::CCooker;
  ~CLoc20Grill() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  void UpdatePlace(CItemNode* node, int stage) override;
  bool ReceiveItemNode(CItemNode* node) override;
  void TakeItem(CItemNode* place) override;

  // A raw-able ingredient of the grill's outputs, or of their recipes.
  bool AcceptsItem(const COutputItem* output) const;
  void PutOnPlace(CItemNode* dragged, CItemNode* place);
  // Names compared without case.
  static bool HoldsItemNamed(CItemNode& place, const char* name);

  std::vector<Ulmara::Layout::IObject*> m_vecLoadedObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecUnlockedParts;
  Ulmara::Layout::IObject* m_pBackgroundEffect = nullptr;
  Ulmara::Layout::IObject* m_pBackgroundAnimation = nullptr;
  bool m_bShowBackground = true;

protected:
  // Shown, enabled and empty.
  static bool IsFree(const CItemNode& place);
  CItemNode* FirstFreePlace() const;
  // The place's first held item.
  static const COutputItem* HeldItem(CItemNode& place);
};

} // namespace Ovenfly
