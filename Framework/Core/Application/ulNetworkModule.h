#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Kept for the module table; the framework gives it no work.
class CNetworkModule : public IModule {
public:
  CNetworkModule() : IModule("NetworkModule", 5, 4) {}
  void Update() override {}

  int m_iReserved = 0;
};

inline CNetworkModule* g_pNetworkModule = nullptr;

} // namespace Ulmara
