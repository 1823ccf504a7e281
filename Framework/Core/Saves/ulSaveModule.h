#pragma once
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Save records and their slot files; filled in with the save module. Until
// then no record is ever loading or saving.
class CSaveModule : public IModule {
public:
  CSaveModule() : IModule("SaveModule", 2, 6) {}
  void Update() override {}

  // True when no record is loading or saving.
  bool IsIdle() const { return true; }
};

inline CSaveModule* g_pSaveModule = nullptr;

} // namespace Ulmara
