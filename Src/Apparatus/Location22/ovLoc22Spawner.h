#pragma once
#include "Src/Apparatus/ovSpawner.h"

namespace Ovenfly {

// Restaurant 22's spawner: a taken item is held by the restaurant's drag
// offset for every pointer.
class CLoc22Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;

  void RegisterSpineEvents() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  Vector2 m_vCursorAdjust{0.0f, 0.0f};
};

} // namespace Ovenfly
