#pragma once
#include "Src/Apparatus/ovApparatus.h"

// The base appliance as a kind of its own, for tests of what every kind
// shares: it has no upgrade levels to take.
class NullApparatusKind : public Ovenfly::CApparatus {
public:
  using CApparatus::CApparatus;
  bool SetUpgradeLevel(int, bool) override { return false; }
};
