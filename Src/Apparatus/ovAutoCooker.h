#pragma once
#include <algorithm>
#include <vector>

#include "Src/Apparatus/ovBatchApparatus.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The batch machine: a tap starts it, it works for the cooking time as a
// whole and then fills its free places with finished items, which the
// player drags out one by one. One timer runs for the whole machine; the
// places only show the results.
class CAutoCooker : public CBatchApparatus {
public:
  using CBatchApparatus::CBatchApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }

  // The kind operations, which restaurant machines replace.
  virtual void ReceiveItem(CIngredient* /*ingredient*/, CApparatus* /*from*/) {}
  virtual void TakeItem(CItemNode* place);
  virtual void OnVisualsRefreshed() {}
  virtual void ShowPlaceOutput(CItemNode* node);

  CItemNode* FindPlaceNode(int place) const;
  // The first place that fits, from the last one with "ReverseOutputTake";
  // null when none does.
  template <class Fits>
  CItemNode* FindInTakeOrder(Fits fits) const
  {
    if (m_bReverseOutputTake) {
      const auto it = std::find_if(m_lPlaceNodes.rbegin(), m_lPlaceNodes.rend(), fits);
      return it == m_lPlaceNodes.rend() ? nullptr : *it;
    }
    const auto it = std::find_if(m_lPlaceNodes.begin(), m_lPlaceNodes.end(), fits);
    return it == m_lPlaceNodes.end() ? nullptr : *it;
  }
  // A tap on a finished place (from the last one with "ReverseOutputTake")
  // starts its drag; false when the tap hit none.
  bool TakeFinishedItem(const Vector2& point, IItemNode** dragSlot);

  std::vector<CItemNode*> m_lPlaceNodes; // also in m_lItemNodes, which owns them
  CItemNode* m_pDragNode = nullptr;      // also m_pcDragNode, which owns it

protected:
  // A finished batch of n items fills the free places in order.
  void FillPlaces(int n);
  // In automatic mode a batch that left a place free starts the next one.
  virtual bool RestartsAfterBatch() const { return true; }

private:
  // Restaurants 1 to 9 keep their drag pictures apart and choose output
  // pictures by place as well.
  bool IsEarlyRestaurant() const;
  void ReceiveOnPlace(CItemNode* node);
  template <class Visit>
  void ForAllLevelParts(Visit visit) const;
};

} // namespace Ovenfly
