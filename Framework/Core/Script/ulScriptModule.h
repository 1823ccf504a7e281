#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulModule.h"

namespace Ulmara {

// Owns the Lua state of the framework. Until the script bridge is in, it
// keeps what the application publishes and the scripts it was asked to run,
// so that start-up can be followed.
class CScriptModule : public IModule {
public:
  CScriptModule() : IModule("ScriptModule", 4, 5) {}
  void Update() override {}

  // An integer in the constant table (also holds the FPS_LIMIT_* and MOUNT_*
  // values).
  void SetConstant(const char* name, int value) { m_constants[name] = value; }
  const std::map<std::string, int>& GetConstants() const { return m_constants; }

  // Script globals naming framework objects; removal sets them to nil.
  void PublishGlobal(const char* name) { m_globals.insert(name); }
  void RemoveGlobal(const char* name) { m_globals.erase(name); }
  bool HasGlobal(const char* name) const { return m_globals.count(name) != 0; }

  // Runs a script's text under its name; errors are reported here and the
  // caller goes on.
  void ExecuteText(const std::string& text, const std::string& chunkName)
  {
    m_executed.push_back({chunkName, text});
  }
  struct SExecuted {
    std::string name;
    std::string text;
  };
  const std::vector<SExecuted>& GetExecuted() const { return m_executed; }

private:
  std::map<std::string, int> m_constants;
  std::set<std::string> m_globals;
  std::vector<SExecuted> m_executed;
};

inline CScriptModule* g_pScriptModule = nullptr;

} // namespace Ulmara
