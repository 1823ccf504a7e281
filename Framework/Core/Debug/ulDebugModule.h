#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

class Console;

// Debug overlays and the console; filled in with the debug tools. No console
// is attached in this program.
class CDebugModule : public IModule {
public:
  CDebugModule() : IModule("DebugModule", 1, 0) {}
  void Update() override {}

  Console* GetConsole() const { return nullptr; }
  bool HasConsole() const { return GetConsole() != nullptr; }
  bool IsConsoleOpen() const { return false; }
};

inline CDebugModule* g_pDebugModule = nullptr;

} // namespace Ulmara
