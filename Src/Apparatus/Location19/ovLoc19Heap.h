#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// The heap of restaurant 19: while the wrapper plays the Add animation of
// its ingredient it is busy and keeps its pictures as they are.
class CLoc19Heap : public CHeap {
public:
  using CHeap::CHeap;

  void RefreshIngredientParts(bool visible) override;
  void ShowIngredientState(const char* state) override;

  bool m_bBusy = false;
};

} // namespace Ovenfly
