#pragma once
#include <string>
#include <utility>
#include <vector>

#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// Restaurant 30's grill: a combined stack from the grill basket goes onto
// a free place and grills there. Each place shows its dish as a nested
// layout whose pictures follow the stage; idle flames run for every open
// place in staggered phases; a dish taken off counts as grilled, which the
// food warmer asks for.
class CLoc30Grill : public CCooker {
public:
  static constexpr int kCountedLocation = 30;
  static constexpr int kGrillTimeWord = 1345;

  using CCooker::CCooker;
  ~CLoc30Grill() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // The dish leaves held where its first picture lay, for a finger as for
  // a mouse.
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  // A returning dish picks its place's timed parts up; a raw one restarts
  // its place's active effects, a burned one its burning ones, a combined
  // or cooked one neither.
  void ResomeCooker(int place) override;
  void ShowPlaceIndicator(int place) override;
  void TakeItem(CItemNode* place) override;

  // The pictures of the place that match the taken dish go with it, but
  // never a part named m_szBottomPart.
  void MatchDragObjects(const CItemData& place, CItemData& drag) const;

  std::vector<Ulmara::Layout::IObject*> m_IdleEffects; // the layout's
  std::string m_szBottomPart = "Bottom";
  float m_fEffectPhaseStep = 1.0f;
  int m_iEffectWarmupSteps = 20;
  // The dish objects bound to each place (0: the drag node), the latest
  // first.
  std::vector<std::pair<int, Ulmara::Layout::IObject*>> m_vecDishObjects;

private:
  int CurrentPlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
  // The drag node's dish lies over the place it was taken from.
  void KeepDragRootOverItsPlace();
};

} // namespace Ovenfly
