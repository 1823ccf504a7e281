#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Debug overlays and the console; filled in with the debug tools.
class CDebugModule : public IModule {
public:
  CDebugModule() : IModule("DebugModule", 1, 0) {}
  void Update() override {}

  bool HasConsole() const { return false; }
  bool IsConsoleOpen() const { return false; }
};

inline CDebugModule* g_pDebugModule = nullptr;

} // namespace Ulmara
