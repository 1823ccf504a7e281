#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Kept for the module table; its update does nothing.
class CPhysicsModule : public IModule {
public:
  CPhysicsModule() : IModule("PhysicsModule", 6, 3) {}
  void Update() override {}
};

inline CPhysicsModule* g_pPhysicsModule = nullptr;

} // namespace Ulmara
