#pragma once
#include "Framework/Core/Script/Lua/ulLuaRef.h"
#include "Framework/Core/Script/Lua/ulLuaState.h"

#include <memory>
#include <span>

namespace Ulmara {

class CScript;
class CScriptManager;

// One name of an enumeration table that scripts read as system.<Table>.<Name>.
struct SLuaEnumEntry {
  const char* szName;
  int iValue;
};

// Where `require` finds script resources by their full resource name (such as
// "Script:System.Scripts.Utils"); the resource system provides it.
class IScriptResourceSource {
public:
  virtual ~IScriptResourceSource() = default;
  virtual bool HasScriptResource(const char* name) = 0;
  // The loaded script of the named resource; null when it has none.
  virtual CScript* GetScriptResource(const char* name) = 0;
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

  // A new table of the entries, stored as the field `name` of `system`.
  void AddEnumTable(const char* name, std::span<const SLuaEnumEntry> entries);

  // Not owned; null leaves every script resource missing.
  void SetResourceSource(IScriptResourceSource* source) { m_pResourceSource = source; }
  IScriptResourceSource* GetResourceSource() const { return m_pResourceSource; }

  // Binds the named resource's script to this state and runs it, unless it
  // ran already and force is not set. False, doing nothing, when there is no
  // such script loaded.
  bool RunScriptResource(const char* name, bool force);

private:
  std::unique_ptr<CLuaTable> m_pSystem;
  CLuaState m_cState;
  IScriptResourceSource* m_pResourceSource = nullptr;
};

} // namespace Ulmara
