#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// The cupcake stand of restaurant 15: cupcake picture k (its "PlaceNR")
// is on display exactly while k portions or more are left.
class CLoc15Cupcakes : public CHeap {
public:
  using CHeap::CHeap;

  void ReturnPortion(const Vector2& from) override;
  void RefreshPortions() override;
  Ulmara::Layout::IObject* TakePortion() override;
};

} // namespace Ovenfly
