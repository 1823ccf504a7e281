#pragma once
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

// The heap of restaurant 17 owns a looping particle effect that plays on
// from the level start; its presentation refresh only restarts that effect.
class CLoc17Heap : public CHeap {
public:
  using CHeap::CHeap;
  ~CLoc17Heap() override { m_pcEffectPart = nullptr; }

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void Update(const Vector2& pointer, float dt) override;

  Ulmara::Layout::IObject* m_pcEffectPart = nullptr; // the layout's
};

} // namespace Ovenfly
