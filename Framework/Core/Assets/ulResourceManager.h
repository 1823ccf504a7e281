#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulNoCaseLess.h"

namespace Ulmara {

class CAsyncLoader;
class CResourceBase;
class CResourceLoader;

// The registry of every resource: loaders by kind, resources by name, named
// groups and the descriptor lists read so far. Requests and releases only
// change counts; LoadRequested, QueueRequested and UnloadUnused do the work.
// Names are compared whole and case-insensitively. Game thread only, except
// for what the asynchronous loader's thread does with the resources it loads.
class CResourceManager {
public:
  struct SGroup {
    std::string name;
    // May hold a resource several times; the resources are not owned.
    std::vector<CResourceBase*> resources;
    bool requested = false;
  };

  // What reading a resource's own file for its dependencies found, kept by
  // the file's path: a further resource naming the same file takes it
  // instead of reading and parsing the file again.
  struct SDependencyScan {
    // The names of the resources it met, in file order, each ended by a
    // zero (one block: there is a scan for every such file of the run).
    std::string entryNames;
    // Whether each of those entries says Load="False".
    std::vector<bool> explicitLoads;
    // The names a list's reading collects (lists only).
    std::vector<std::string> listNames;
    // The file's last Directory sets the explicit-directory flag for the
    // entries that follow its registration.
    bool setsExplicitDir = false;
    bool explicitDir = false;
  };

  struct SListEntry {
    // The resources the list's top-level entries named, in file order.
    std::vector<CResourceBase*> resources;
    std::set<std::string, NoCaseLess> groups;
    bool parsed = false;
  };

  // Starts the asynchronous loader's thread.
  CResourceManager();
  ~CResourceManager();
  CResourceManager(const CResourceManager&) = delete;
  CResourceManager& operator=(const CResourceManager&) = delete;

  // The white texture the asset module makes at start-up.
  static constexpr const char* kDefaultTextureName = "Texture:System.Textures.Default";

  // The manager requests go to; set by the asset module while it has one.
  static CResourceManager* GetInstance() { return s_pInstance; }
  static void SetInstance(CResourceManager* manager) { s_pInstance = manager; }

  void SetRootPath(const char* path);
  const std::string& GetRootPath() const { return m_sRootPath; }

  // Takes ownership; a second loader of a kind replaces the first.
  void AddLoader(CResourceLoader* loader);
  bool HasLoader(const char* kindName) const;
  // Null when the kind has no loader.
  CResourceLoader* GetLoader(const char* kindName) const;

  // Takes ownership; replaces whatever pointer the name had.
  void AddResource(const char* name, CResourceBase* resource);
  bool HasResource(const char* name) const;
  // Null when the name is not registered.
  CResourceBase* FindResource(const char* name) const;
  // Destroys the resource (which unloads it); groups and lists keep their
  // pointers, so only resources nobody requests or queues are removed.
  void RemoveResource(CResourceBase* resource);

  // On the process-wide manager; nothing when there is none or the name is
  // not registered.
  static void RequestResource(const char* name, bool withDependencies);
  void ReleaseResource(const char* name, bool withDependencies);

  // Reads the list once, registering what it declares, and attaches its
  // resources (dependencies first) to the group when one is named.
  void AddResourceList(const char* listPath, const char* groupName);
  void RemoveResourceList(const char* listPath);

  void CreateSystemGroup();
  void AddDefaultTextureToSystemGroup();
  void RequestGroup(const char* groupName);
  void ReleaseGroup(const char* groupName);
  bool IsGroupRequested(const char* groupName) const;
  // Null when there is no such group.
  const SGroup* FindGroup(const char* groupName) const;

  // Loads every requested resource on the calling thread.
  void LoadRequested();
  // Hands every requested resource to the loader's thread in one batch.
  void QueueRequested();
  // Unloads every loaded resource nobody requests.
  void UnloadUnused();
  bool IsIdle() const;
  // Requested resources that are neither loaded nor queued in the loader.
  std::vector<CResourceBase*> GetPendingLoads() const;
  // Destroys every resource, group and list entry.
  void ReleaseAll();

  // The scan kept for a file's path, or null. The list reader keeps them;
  // they name resources without holding them and go with ReleaseAll.
  const SDependencyScan* FindDependencyScan(const std::string& path) const;
  void KeepDependencyScan(const std::string& path, SDependencyScan scan);

  // One request more or less on a resource (and, with dependencies, on what
  // it lists). With the last request gone, a queued load is cancelled in the
  // loader of the resource's manager.
  static void Request(CResourceBase* resource, bool withDependencies);
  static void Release(CResourceBase* resource, bool withDependencies);

  CAsyncLoader* GetAsyncLoader() const { return m_pAsyncLoader; }
  bool IsAsyncPending() const { return m_bAsyncPending; }
  void ClearAsyncPending() { m_bAsyncPending = false; }

private:
  static void AppendWithDependencies(std::vector<CResourceBase*>& out, CResourceBase* resource);
  static inline CResourceManager* s_pInstance = nullptr;

  std::map<std::string, CResourceLoader*, NoCaseLess> m_loaders;
  std::map<std::string, CResourceBase*, NoCaseLess> m_resources;
  std::map<std::string, SGroup, NoCaseLess> m_groups;
  std::map<std::string, SListEntry, NoCaseLess> m_lists;
  std::map<std::string, SDependencyScan> m_dependencyScans;
  CAsyncLoader* m_pAsyncLoader = nullptr;
  bool m_bAsyncPending = false;
  std::string m_sRootPath;
};

} // namespace Ulmara
