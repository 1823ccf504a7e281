#pragma once
#include <cstdint>

namespace Ulmara {

class CAppContext;
class CEventDispatcher;

// Module ids, as states list them.
namespace ModuleId {
enum : int { Asset = 0, Debug = 1, Save = 2, Input = 3, Script = 4, Network = 5, Physics = 6, Render = 7, Sound = 8 };
}

// A framework service that the application creates once, orders by priority
// (higher first), initialises (for the whole run or while a state lists it)
// and updates every pass. Overrides of Init and Shutdown keep the default's
// effect on the initialised flag.
class IModule {
public:
  IModule(const char* name, int id, int priority) : m_szName(name), m_iId(id), m_iPriority(priority) {}
  virtual ~IModule() = default;
  IModule(const IModule&) = delete;
  IModule& operator=(const IModule&) = delete;

  virtual bool Init()
  {
    if (m_bInitialised)
      return false;
    m_bInitialised = true;
    return true;
  }
  virtual bool Shutdown()
  {
    if (!m_bInitialised)
      return false;
    m_bInitialised = false;
    return true;
  }
  virtual void Disable() { m_bEnabled = false; }
  virtual void Enable() { m_bEnabled = true; }
  // Modules that need time read the engine's frame delta.
  virtual void Update() = 0;

  const char* GetName() const { return m_szName; }
  int GetId() const { return m_iId; }
  int GetPriority() const { return m_iPriority; }
  bool IsInitialised() const { return m_bInitialised; }
  bool IsEnabled() const { return m_bEnabled; }

  const char* const m_szName;
  const int m_iId;
  const int m_iPriority;
  bool m_bInitialised = false;
  bool m_bEnabled = true;
  CAppContext* m_pContext = nullptr;
  CEventDispatcher* m_pDispatcher = nullptr;
  // Passes in which the application updated this module.
  uint64_t m_uUpdateCount = 0;
};

} // namespace Ulmara
