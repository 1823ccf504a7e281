#pragma once
#include <string>
#include <vector>

namespace Ulmara {

class CAppConfig;
class CAppContext;
class CApplication;
class CEnvController;
class CEventDispatcher;
class CMappedInput;

// Optional per-state configuration that receives the switch parameter.
class CAppStateConfig {
public:
  virtual ~CAppStateConfig() = default;
  virtual void SetParameter(int value) = 0;
};

// One screen of the program. The application calls the current state every
// pass and switches between states at the end of a pass.
class IApplicationState {
public:
  // Load modes of a resource group.
  enum : int { LoadDuringSwitch = 1, LoadInBackground = 2 };

  struct SGroup {
    std::string name; // upper-cased
    int mode;
  };

  IApplicationState(CApplication* application, CAppConfig* config)
    : m_pApplication(application), m_pConfig(config)
  {
  }
  virtual ~IApplicationState();
  IApplicationState(const IApplicationState&) = delete;
  IApplicationState& operator=(const IApplicationState&) = delete;

  virtual void SetParameter(int value);
  virtual void DeclareResources(const char* text) = 0;
  virtual void OnEnter() = 0;
  virtual void OnLeave() = 0;
  virtual void HandleInput(float delta) = 0;
  virtual void OnInput(CMappedInput& /*input*/) {}
  virtual void Update(float delta) = 0;

  void AddModule(int moduleId) { m_modules.push_back(moduleId); }
  bool NeedsModule(int moduleId) const;
  const std::vector<int>& GetModules() const { return m_modules; }

  // Group names compare case-insensitively and keep their insertion order.
  void SetGroup(const char* name, int mode);
  // 0 when the state does not list the group.
  int GetGroupMode(const char* name) const;
  const std::vector<SGroup>& GetGroups() const { return m_groups; }

  int GetIndex() const { return m_iIndex; }

  std::vector<int> m_modules;
  std::vector<SGroup> m_groups;
  CApplication* m_pApplication;
  CAppConfig* m_pConfig;
  CAppContext* m_pContext = nullptr;
  CEnvController* m_pEnvController = nullptr;
  CAppStateConfig* m_pStateConfig = nullptr; // owned
  CEventDispatcher* m_pDispatcher = nullptr;
  int m_iIndex = -1;
};

} // namespace Ulmara
