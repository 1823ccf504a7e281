#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Script/ulScriptManager.h"

namespace Ulmara {

// Owns the program's script manager and with it the Lua state that start-up
// scripts run in.
class CScriptModule : public IModule {
public:
  CScriptModule() : IModule("ScriptModule", 4, 5), m_pManager(std::make_unique<CScriptManager>()) {}
  void Update() override {}

  CScriptManager& GetManager() { return *m_pManager; }

  // An integer field of the scripts' `system` table.
  void SetConstant(const char* name, int value) { m_pManager->GetSystemTable().SetInteger(name, value); }

  // Runs a script's text under its name; the state's error handler reports
  // errors.
  void ExecuteText(const std::string& text, const std::string& chunkName)
  {
    CLuaState& state = m_pManager->GetState();
    state.MakeCurrent();
    state.Execute(text.c_str(), chunkName.c_str());
  }

private:
  std::unique_ptr<CScriptManager> m_pManager;
};

inline CScriptModule* g_pScriptModule = nullptr;

} // namespace Ulmara
