#pragma once
#include "Framework/Core/Application/ulModule.h"
#include <string>

namespace Ulmara {

// Resource kinds, loaders and the resident group "System"; filled in with the
// resource manager.
class CAssetModule : public IModule {
public:
  CAssetModule() : IModule("AssetModule", 0, 8) {}
  void Update() override {}

  // Resource root path, taken from the configuration by the application.
  std::string m_sRootPath;
};

inline CAssetModule* g_pAssetModule = nullptr;

} // namespace Ulmara
