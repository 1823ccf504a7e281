#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulAppConfig.h"
#include "Framework/Core/Application/ulApplicationEvent.h"

namespace Zarn::VirtualFileSystem::Volume {
class CBase;
}

namespace Ulmara {

namespace Layout {
class CLayoutHelper;
}

class CAppContext;
class CBaseLoading;
class CAS_Exit;
class CAS_Start;
class CEnvController;
class CEventDispatcher;
class CSceneManager;
class IApplicationState;
class IModule;

// The one application object: owns the configuration, the context, the
// environment controller, the event dispatcher, the modules, the state
// registry and the volumes it mounted, and runs the main loop on the game
// thread.
class CApplication : public CAppEventHandler<CApplicationEvent> {
public:
  struct SStateEntry {
    int index;
    std::string name;
    IApplicationState* state; // owned
    CBaseLoading* loading = nullptr; // not owned; started and stopped around a switch into the state
  };

  struct SStateRecord {
    int index = -1;
    SStateEntry* entry = nullptr;
    std::string text; // handed to the state's DeclareResources
    int parameter = 0;
    float duration = -1.0f; // seconds; negative = unlimited
  };

  // The game's hook called last on every screen resize.
  using ResizeHook = void (*)();

  CApplication();
  ~CApplication() override;
  CApplication(const CApplication&) = delete;
  CApplication& operator=(const CApplication&) = delete;

  // The framework's loading-screen starter, for states that want it.
  CBaseLoading* GetLoading();

  // Gives the state the dispatcher, context, environment controller and its
  // index; answers the index.
  int RegisterState(const char* name, IApplicationState* state);
  void OnEvent(const CApplicationEvent& event) override;

  // Once, after the states are registered and the configuration is filled.
  void Init();
  // Passes until the engine stops running.
  void Run();
  // One pass of the main loop; false when the engine stopped at its start.
  bool RunPass();
  void Update(float delta);
  void SwitchState();
  void LimitFrameRate(float passStart, float extra);
  // Off for runs whose game time does not follow the clock (a set number of
  // frames, headless): they go as fast as the machine allows.
  void SetFrameLimiterEnabled(bool enabled) { m_bFrameLimiter = enabled; }

  SStateEntry* FindStateEntry(int index);

  CAppConfig* GetConfig() { return m_pConfig; }
  CAppContext* GetContext() { return m_pContext; }
  CEnvController* GetEnvController() { return m_pEnvController; }
  CEventDispatcher* GetDispatcher() { return m_pDispatcher; }
  CAS_Start* GetStartState() { return m_pStartState; }
  CAS_Exit* GetExitState() { return m_pExitState; }
  Layout::CLayoutHelper* GetLayoutHelper() { return m_pLayoutHelper; }
  // Handed to every resource a state switch loads; not owned.
  void SetResourceContext(CSceneManager* context) { m_pResourceContext = context; }
  CSceneManager* GetResourceContext() const { return m_pResourceContext; }
  int GetStartIndex() const { return m_iStartIndex; }
  int GetExitIndex() const { return m_iExitIndex; }
  const SStateRecord& GetCurrent() const { return m_current; }
  const SStateRecord& GetNext() const { return m_next; }
  IApplicationState* GetCurrentState() const;
  const std::list<SStateRecord>& GetSequence() const { return m_sequence; }
  float GetFrameTimeLimit() const { return m_fFrameTimeLimit; }
  float GetTimeInState() const { return m_fTimeInState; }
  float GetSwitchTime() const { return m_fSwitchTime; }
  const std::vector<IModule*>& GetModules() const { return m_modules; }
  const std::vector<IModule*>& GetUpdateBefore() const { return m_updateBefore; }
  const std::vector<IModule*>& GetUpdateBetween() const { return m_updateBetween; }
  const std::vector<IModule*>& GetUpdateAfter() const { return m_updateAfter; }
  const std::vector<Zarn::VirtualFileSystem::Volume::CBase*>& GetVolumes() const { return m_volumes; }

  static CApplication* GetInstance() { return s_pInstance; }
  // Tells applications apart where one may end and the next take its
  // memory: never reused within a run.
  uint64_t GetSerial() const { return m_uSerial; }
  static void SetResizeHook(ResizeHook hook) { s_resizeHook = hook; }

  // Engine callbacks.
  static void OnEngineStop();
  static void OnEngineFatalError(const char* file, int line, const char* text);
  static void OnScreenResized();

private:
  void CreateModules();
  void InitStateModules();
  void ShutdownNonResidentModules();
  // Clears the scene and input the current state set up, then leaves it.
  void LeaveCurrentState();
  // SetContext of every resource about to load, when a context is set.
  void GiveResourceContext();
  void DestroyModules();
  void PublishScriptObjects();
  void RemoveScriptObjects();
  void MountVolumes();
  void UnmountVolumes();
  bool IsResident(int moduleId) const;
  SStateRecord MakeRecord(const CApplicationEvent& event);
  void ClearNext();
  void DrawFrame();
  static void WaitForSaves();

  CAppConfig* m_pConfig = nullptr;
  CAppContext* m_pContext = nullptr;
  CEnvController* m_pEnvController = nullptr;
  std::vector<Zarn::VirtualFileSystem::Volume::CBase*> m_volumes; // owned, in mounting order
  std::list<SStateEntry> m_states; // nodes stay put while records point at them
  SStateRecord m_current;
  SStateRecord m_next;
  std::list<SStateRecord> m_sequence;
  int m_iStartIndex = -1;
  int m_iExitIndex = -1;
  float m_fTimeInState = 0.0f;
  std::vector<IModule*> m_modules; // by priority, highest first
  std::vector<int> m_residentModules;
  std::vector<IModule*> m_updateBefore;
  std::vector<IModule*> m_updateBetween;
  std::vector<IModule*> m_updateAfter;
  float m_fFrameTimeLimit = 0.0f; // seconds; -1 = no limit
  bool m_bFrameLimiter = true;
  CEventDispatcher* m_pDispatcher = nullptr;
  CAS_Start* m_pStartState = nullptr;
  CAS_Exit* m_pExitState = nullptr;
  float m_fSwitchTime = 0.0f;
  std::string m_sRootPath;
  int m_iInputListenerId = -1; // -1: the current state has no listener
  Layout::CLayoutHelper* m_pLayoutHelper = nullptr;
  CSceneManager* m_pResourceContext = nullptr;
  CBaseLoading* m_pLoading = nullptr; // owned

  uint64_t m_uSerial = ++s_uSerials;

  static inline CApplication* s_pInstance = nullptr;
  static inline uint64_t s_uSerials = 0;
  static inline ResizeHook s_resizeHook = nullptr;
};

} // namespace Ulmara
