#pragma once
#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

// What the factory builds for a kind whose own class is not written yet: an
// appliance that follows the level rule and guards its resources as every
// kind does, and otherwise behaves as the base.
class CGenericApparatus : public CApparatus {
public:
  using CApparatus::CApparatus;

  void ReleaseResources() override { ReleaseGuarded(); }
  void AcquireResources() override { AcquireGuarded(); }
  bool SetUpgradeLevel(int level, bool force) override { return ApplyUpgradeLevel(level, force); }
};

} // namespace Ovenfly
