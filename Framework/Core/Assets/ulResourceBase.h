#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/System/CriticalSection.h"

namespace Ulmara {

class CAsyncLoader;
class CResourceBase;
class CResourceManager;

// The options a kind's loader reads for one resource. Each kind derives its
// own parameter class with its options.
class CResourceParams {
public:
  virtual ~CResourceParams() = default;

  // Set: the kind's folder is left out of the composed path.
  bool explicitDir = false;
};

// Told about the loads and unloads of a resource it was added to. Begin of a
// background load arrives on the loader thread, everything else on the game
// thread. A listener must not add or remove listeners of the same resource
// from inside a notification.
class ResourceLoadingListener {
public:
  virtual ~ResourceLoadingListener() = default;
  virtual void OnLoadBegin(CResourceBase* resource) = 0;
  virtual void OnLoadEnd(CResourceBase* resource) = 0;
  virtual void OnUnloadBegin(CResourceBase* resource) = 0;
  virtual void OnUnloadEnd(CResourceBase* resource) = 0;
};

// A named piece of content. Loading has two halves: Load reads and decodes
// into pending data and may run on the loader thread, so it touches nothing
// of the game thread; Commit installs the pending data and runs on the game
// thread only. Every kind's destructor calls Unload first.
class CResourceBase {
public:
  CResourceBase(const std::string& path, CResourceManager* manager);
  virtual ~CResourceBase() = default;
  CResourceBase(const CResourceBase&) = delete;
  CResourceBase& operator=(const CResourceBase&) = delete;

  // Frees committed and pending data; safe when nothing is loaded.
  virtual void Release() = 0;
  virtual void Load() = 0;
  virtual void Commit() = 0;
  virtual bool IsLoaded() const = 0;
  virtual CResourceParams* GetParams() = 0;
  // Descriptor lists, texture animations and layouts list what they need.
  virtual bool HasDependencies() const = 0;
  virtual void SetContext(uintptr_t context);
  virtual void SetContextRecursive(uintptr_t context);
  // Bytes held by the committed data.
  virtual uint64_t GetMemorySize() const { return 0; }

  void AddListener(ResourceLoadingListener* listener);
  void RemoveListener(ResourceLoadingListener* listener);

  // OnLoadBegin to the listeners, then Load.
  void BeginLoad();
  // Commit, then OnLoadEnd to the listeners.
  void EndLoad();
  // OnUnloadBegin, Release, OnUnloadEnd.
  void Unload();

  // Counts one request on every dependency (and theirs) that is not loaded
  // explicitly, or on all with force. The resource's own count is untouched.
  void RequestDependencies(bool force);
  // The reverse; a dependency whose count drops to 0 or below leaves the
  // loader's queue.
  void ReleaseDependencies(CAsyncLoader* loader, bool force);

  // The file path composed by the loader; for a resource made in memory its
  // identifier.
  std::string m_sPath;
  // Opaque value for whoever loads the resource (the state switch stores the
  // scene manager here).
  uintptr_t m_context = 0;
  std::string m_sKindName = "Unknown";
  // The manager's copy of the registered name; null until registered.
  const char* m_szName = nullptr;
  // Wanted while above 0. Changed on the game thread only.
  int32_t m_iRequestCount = 0;
  // Descriptor-list entries naming this resource.
  int32_t m_iReferenceCount = 1;
  // Not owned.
  std::vector<CResourceBase*> m_dependencies;
  // Skipped when its list, group or owner is requested.
  bool m_bLoadExplicitly = false;
  CResourceManager* m_pManager = nullptr;

private:
  enum class ENotice { LoadBegin, LoadEnd, UnloadBegin, UnloadEnd };
  void Notify(ENotice notice);

  std::unordered_set<ResourceLoadingListener*> m_listeners;
  Platform::System::CriticalSection m_lock;
};

} // namespace Ulmara
