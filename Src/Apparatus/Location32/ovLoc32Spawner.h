#pragma once
#include <vector>

#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"
#include "Src/Apparatus/ovSpawner.h"

namespace Ovenfly {

class CLoc32GingerAleNode;

// Restaurant 32's ginger-ale tap: each place shows its drink as a Spine
// picture of the tap's and the ginger ale's levels, and a tap anywhere in
// the level's take zone hands out the first finished drink.
class CLoc32Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  bool SetUpgradeLevel(int level, bool force) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PickUpItem(CItemNode* place) override;

  LevelSpines m_apOutputZones{}; // the layout's, by level
  Ulmara::Layout::IObject* m_pTakeZone = nullptr;
  std::vector<CLoc32GingerAleNode*> m_lGingerAleNodes; // in m_lItemNodes, which owns them

private:
  CLoc32GingerAleNode* FindDrinkNode(int place) const;
  // The places of the current level, in creation order.
  template <class Visit>
  void ForShownPlaces(Visit visit) const;
};

} // namespace Ovenfly
