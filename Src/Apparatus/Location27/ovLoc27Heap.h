#pragma once
#include <string>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// Restaurant 27's heap: its table is a looping Spine animation chosen by
// the ingredient and its level. In restaurant 27 it also counts, once a
// second, towards the grilled-food statistic, and counts its table loops
// while a level runs.
class CLoc27Heap : public CHeap {
public:
  static constexpr int kCountedLocation = 27;
  static constexpr int kGrilledFoodWord = 1344;
  static constexpr int kTableLoopsWord = 1345;

  using CHeap::CHeap;

  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  void UnbindLayout() override;

  // The table animation of the ingredient: "<name>_<level>lvl", then
  // "<level>lvl", then "<name>"; empty when the Spine object has none.
  std::string FindTableAnimation(const Ulmara::Layout::IObject* spine, const COutputItem* ingredient) const;
  void OnTableLoopComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  Ulmara::Layout::IObject* m_pTableSpine = nullptr; // the layout's
  float m_fStatisticTimer = 0.0f;
};

} // namespace Ovenfly
