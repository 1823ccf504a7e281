#pragma once
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Nodes/ovQuadItemNodes.h"

namespace Ovenfly {

// The spawner of restaurant 14: its places are hit by their selection quads.
class CLoc14Spawner : public CSpawner {
public:
  using CSpawner::CSpawner;

  void CreateItemNodes() override { CreatePlaces<CLoc14ItemNode>("Loc14Spawner_dragable"); }
};

} // namespace Ovenfly
