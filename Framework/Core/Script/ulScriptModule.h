#pragma once
#include <memory>

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Script/Lua/ulLuaExpose.h"
#include "Framework/Core/Script/ulResourceScript.h"
#include "Framework/Core/Script/ulScriptManager.h"

namespace Ulmara {

// Owns the program's script manager and with it the Lua state, from the
// application's module creation to its end. At creation it fills `system`
// with the constants and enumeration tables that scripts name; its
// initialisation runs the two system scripts.
class CScriptModule : public IModule {
public:
  CScriptModule();
  ~CScriptModule() override;

  // Runs "Script:System.Scripts.Utils" and then "Script:System.Scripts.Math"
  // (again, even when they ran on loading); true on the first call only.
  bool Init() override;
  void Update() override {}

  CScriptManager& GetManager() { return *m_pManager; }

  // An integer field of the scripts' `system` table.
  void SetConstant(const char* name, int value);

  // Makes an exposed object reachable from scripts under the name, both as a
  // global and as a field of `system`; RemoveObject takes it away again.
  template <class C>
  void PublishObject(const char* name, C* object)
  {
    m_pManager->GetState().MakeCurrent();
    m_pManager->GetState().GetGlobals().SetObject(name, object);
    m_pManager->GetSystemTable().SetObject(name, object);
  }
  void RemoveObject(const char* name);

private:
  void FillSystemTable();

  CScriptResources m_resources;
  std::unique_ptr<CScriptManager> m_pManager;
};

inline CScriptModule* g_pScriptModule = nullptr;

} // namespace Ulmara
