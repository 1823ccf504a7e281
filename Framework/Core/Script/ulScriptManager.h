#pragma once
#include "Framework/Core/Script/Lua/ulLuaRef.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"

#include <memory>

namespace Ulmara {

class CScriptManager;

// Where `require` finds script resources by their full resource name (such as
// "Script:System.Scripts.Utils"); the resource system provides it.
class IScriptResourceSource {
public:
  virtual ~IScriptResourceSource() = default;
  virtual bool HasScriptResource(const char* name) = 0;
  // Binds the named script to the manager's state and runs it unless it has
  // run already.
  virtual void LoadScriptResource(CScriptManager& manager, const char* name) = 0;
};

// Owns the program's Lua state and prepares what scripts see: the `system`
// table, the framework's `print`, the resource searcher and the panic
// report. Script errors are fatal until another error handler is installed.
class CScriptManager {
public:
  CScriptManager();
  ~CScriptManager();
  CScriptManager(const CScriptManager&) = delete;
  CScriptManager& operator=(const CScriptManager&) = delete;

  CLuaState& GetState() { return m_cState; }
  CLuaTable& GetSystemTable() { return *m_pSystem; }

  // Not owned; null leaves every script resource missing.
  void SetResourceSource(IScriptResourceSource* source) { m_pResourceSource = source; }
  IScriptResourceSource* GetResourceSource() const { return m_pResourceSource; }

private:
  std::unique_ptr<CLuaTable> m_pSystem;
  CLuaState m_cState;
  IScriptResourceSource* m_pResourceSource = nullptr;
};

} // namespace Ulmara
