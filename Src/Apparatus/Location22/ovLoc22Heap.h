#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// Restaurant 22's heap: a portion is held by the restaurant's drag offset
// for every pointer, and a click heap serves only combiners, cookers,
// blowers and blenders.
class CLoc22Heap : public CHeap {
public:
  using CHeap::CHeap;

  void RegisterSpineEvents() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  Vector2 m_vCursorAdjust{0.0f, 0.0f};
};

} // namespace Ovenfly
