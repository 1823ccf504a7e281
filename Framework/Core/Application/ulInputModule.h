#pragma once
#include "Framework/Core/Application/ulMappedInput.h"
#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Polls the key slots and the pointer every pass; the mapped input exists
// while the module is initialised.
class CInputModule : public IModule {
public:
  CInputModule() : IModule("InputModule", 3, 7) {}
  ~CInputModule() override;

  bool Init() override;
  bool Shutdown() override;
  void Update() override;

  CMappedInput* GetInput() { return m_pInput; }

private:
  CMappedInput* m_pInput = nullptr;
};

inline CInputModule* g_pInputModule = nullptr;

// Null while there is no input module or it is not initialised.
inline CMappedInput* GetMappedInput() { return g_pInputModule ? g_pInputModule->GetInput() : nullptr; }

} // namespace Ulmara
