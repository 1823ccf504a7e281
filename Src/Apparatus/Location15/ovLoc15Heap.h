#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// The batter bowl of restaurant 15: it hands out its ingredient only while
// the waffle cooker that names it as its trigger keeps it active (outside
// automatic mode). Until the waffle cooker first refreshes it, it is dead.
class CLoc15Heap : public CHeap {
public:
  using CHeap::CHeap;

  void CreateItemNodes() override;
  void RefreshVisuals() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void RefreshIngredientParts(bool visible) override;

  // Written by the waffle cooker only.
  bool m_bActivated = false;
};

} // namespace Ovenfly
