/*
 * Keeps resources in a map by name and drives their loading through request counts. Descriptor
 * lists register resources and may attach them to groups; requesting a group raises the counts of
 * its members, and a later pass loads what has a positive count, either on the calling thread or
 * through the asynchronous loader. Releasing lowers the counts but leaves loaded data in place
 * until UnloadUnused runs. Groups and lists point at resources without owning them, so ReleaseAll
 * clears them together with the resource map.
 */
#include "Framework/Core/Assets/ulResourceManager.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceListReader.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "ZarN/ZLoadScreen.h"

#include <algorithm>

namespace Ulmara {

CResourceManager::CResourceManager() : m_pAsyncLoader(new CAsyncLoader())
{
  m_pAsyncLoader->Start();
}

CResourceManager::~CResourceManager()
{
  // The thread may be inside a Load of a resource that ReleaseAll would
  // destroy, so it ends first.
  m_pAsyncLoader->Drain();
  m_pAsyncLoader->Stop();
  ReleaseAll();
  for (auto& [kind, loader] : m_loaders)
    delete loader;
  m_loaders.clear();
  delete m_pAsyncLoader;
  m_pAsyncLoader = nullptr;
  // Another manager may have become the instance in the meantime; that one stays set.
  if (s_pInstance == this)
    s_pInstance = nullptr;
}

void CResourceManager::SetRootPath(const char* path)
{
  m_sRootPath = path ? path : "";
  // Each loader composes paths from its own copy of the root, so a change has to be passed on to
  // the loaders already added. AddLoader does the same for later ones.
  for (auto& [kind, loader] : m_loaders)
    loader->m_sRootPath = m_sRootPath;
}

void CResourceManager::AddLoader(CResourceLoader* loader)
{
  CResourceLoader*& slot = m_loaders[loader->m_sKindName];
  // Adding the loader that is already in the slot must not delete it, because it is stored again
  // just below.
  if (slot && slot != loader)
    delete slot;
  slot = loader;
  loader->m_sRootPath = m_sRootPath;
  loader->m_pManager = this;
}

bool CResourceManager::HasLoader(const char* kindName) const { return m_loaders.count(kindName ? kindName : "") != 0; }

CResourceLoader* CResourceManager::GetLoader(const char* kindName) const
{
  auto it = m_loaders.find(kindName ? kindName : "");
  return it == m_loaders.end() ? nullptr : it->second;
}

void CResourceManager::AddResource(const char* name, CResourceBase* resource)
{
  // The resource's name points into the map's own key. A std::map node does not move, so the
  // pointer holds until the entry is erased. If the name was already there in another letter case,
  // the earlier spelling stays.
  auto it = m_resources.try_emplace(name).first;
  it->second = resource;
  resource->m_szName = it->first.c_str();
}

bool CResourceManager::HasResource(const char* name) const { return m_resources.count(name ? name : "") != 0; }

CResourceBase* CResourceManager::FindResource(const char* name) const
{
  auto it = m_resources.find(name ? name : "");
  return it == m_resources.end() ? nullptr : it->second;
}

void CResourceManager::RemoveResource(CResourceBase* resource)
{
  if (resource->m_szName)
    m_resources.erase(resource->m_szName);
  delete resource;
}

void CResourceManager::RequestResource(const char* name, bool withDependencies)
{
  if (CResourceBase* resource = s_pInstance ? s_pInstance->FindResource(name) : nullptr)
    Request(resource, withDependencies);
}

void CResourceManager::ReleaseResource(const char* name, bool withDependencies)
{
  if (CResourceBase* resource = FindResource(name))
    Release(resource, withDependencies);
}

void CResourceManager::Request(CResourceBase* resource, bool withDependencies)
{
  ++resource->m_iRequestCount;
  if (withDependencies && resource->HasDependencies())
    resource->RequestDependencies(false);
}

void CResourceManager::Release(CResourceBase* resource, bool withDependencies)
{
  // A resource without a manager has no loader to cancel in; its count still goes down.
  CAsyncLoader* loader = resource->m_pManager ? resource->m_pManager->m_pAsyncLoader : nullptr;
  // Only the step to zero or below cancels: going from 2 to 1 leaves a queued load alone. Data
  // already loaded is not touched here.
  if (--resource->m_iRequestCount <= 0 && loader)
    loader->Cancel(resource);
  if (withDependencies && resource->HasDependencies())
    resource->ReleaseDependencies(loader, false);
}

// Appends depth first, so a dependency stands before what needs it. A shared one is appended once
// per user: if A and B both list C, adding A and then B gives C, A, C, B. The recursion ends only
// if the dependencies form no cycle.
void CResourceManager::AppendWithDependencies(std::vector<CResourceBase*>& out, CResourceBase* resource)
{
  for (CResourceBase* dependency : resource->m_dependencies)
    AppendWithDependencies(out, dependency);
  out.push_back(resource);
}

void CResourceManager::AddResourceList(const char* listPath, const char* groupName)
{
  // The reference stays valid while the reader runs, even if more lists are added meanwhile, since
  // inserting into a std::map moves no entries.
  SListEntry& entry = m_lists[listPath];
  if (!entry.parsed) {
    CResourceListReader reader(this);
    reader.m_sRootPath = m_sRootPath;
    reader.ReadFile(listPath, nullptr, -1, &entry.resources);
    entry.parsed = true;
  }
  // A list can be read without a group first; a later call that names one attaches the kept
  // resources without reading the file again.
  if (!groupName)
    return;
  SGroup& group = m_groups.try_emplace(groupName, SGroup{groupName, {}, false}).first->second;
  // The insert fails when this list is already attached to the group, which keeps its resources
  // from being appended a second time.
  if (!entry.groups.insert(groupName).second)
    return;
  for (CResourceBase* resource : entry.resources)
    AppendWithDependencies(group.resources, resource);
}

void CResourceManager::RemoveResourceList(const char* listPath)
{
  auto listIt = m_lists.find(listPath);
  if (listIt == m_lists.end() || !listIt->second.parsed)
    return;
  SListEntry& entry = listIt->second;
  std::vector<SGroup*> groups;
  for (const std::string& name : entry.groups)
    if (auto it = m_groups.find(name); it != m_groups.end())
      groups.push_back(&it->second);

  // Goes backwards through the file order, so a later entry is removed before the ones above it.
  for (auto it = entry.resources.rbegin(); it != entry.resources.rend(); ++it) {
    CResourceBase* resource = *it;
    // With two or more references something else still uses the resource, so only this list's
    // share is given up: 3 becomes 2 and the resource stays registered.
    if (resource->m_iReferenceCount >= 2) {
      --resource->m_iReferenceCount;
      continue;
    }
    for (SGroup* group : groups) {
      auto found = std::find(group->resources.begin(), group->resources.end(), resource);
      if (found != group->resources.end())
        group->resources.erase(found);
    }
    RemoveResource(resource);
    *it = nullptr;
  }
  entry.resources.clear();
  entry.groups.clear();
  // The entry itself stays in the map; marked as not parsed, it makes the next AddResourceList
  // read the file again.
  entry.parsed = false;
}

void CResourceManager::CreateSystemGroup() { m_groups.try_emplace("system", SGroup{"system", {}, false}); }

void CResourceManager::AddDefaultTextureToSystemGroup()
{
  CResourceBase* texture = FindResource(kDefaultTextureName);
  // Group names compare without regard to case, so this finds the group made as "system". Both the
  // group and the texture must exist by now, otherwise nothing is added.
  auto group = m_groups.find("System");
  if (texture && group != m_groups.end())
    group->second.resources.push_back(texture);
}

void CResourceManager::RequestGroup(const char* groupName)
{
  auto it = m_groups.find(groupName ? groupName : "");
  // The flag makes a repeated request do nothing, so one ReleaseGroup is enough to undo it.
  if (it == m_groups.end() || it->second.requested)
    return;
  // A resource that occurs several times is requested once per occurrence; ReleaseGroup walks the
  // same list to take the requests back. Resources marked for explicit loading are skipped in
  // both.
  for (CResourceBase* resource : it->second.resources)
    if (!resource->m_bLoadExplicitly)
      Request(resource, true);
  it->second.requested = true;
}

void CResourceManager::ReleaseGroup(const char* groupName)
{
  auto it = m_groups.find(groupName ? groupName : "");
  if (it == m_groups.end() || !it->second.requested)
    return;
  auto& resources = it->second.resources;
  for (auto r = resources.rbegin(); r != resources.rend(); ++r)
    if (!(*r)->m_bLoadExplicitly)
      Release(*r, true);
  it->second.requested = false;
}

bool CResourceManager::IsGroupRequested(const char* groupName) const
{
  const SGroup* group = FindGroup(groupName);
  return group && group->requested;
}

const CResourceManager::SGroup* CResourceManager::FindGroup(const char* groupName) const
{
  auto it = m_groups.find(groupName ? groupName : "");
  return it == m_groups.end() ? nullptr : &it->second;
}

void CResourceManager::LoadRequested()
{
  for (auto& [name, resource] : m_resources) {
    // A queued resource belongs to the loader's thread for now; loading it here as well would do
    // the work twice.
    if (resource->m_iRequestCount <= 0 || resource->IsLoaded() || m_pAsyncLoader->IsQueued(resource))
      continue;
    resource->BeginLoad();
    resource->EndLoad();
    if (CLoadScreen* screen = Zarn::g_pLoadScreen) {
      // With 12 expected, the third load sets the progress to 0.25.
      const int loaded = ++screen->m_iLoaded;
      const int expected = screen->m_iExpected;
      // Drawing limits the progress to 1, so an unset total shows full.
      screen->m_fProgress = expected > 0 ? float(loaded) / float(expected) : 1.0f;
    }
  }
}

void CResourceManager::QueueRequested()
{
  // Set even if nothing ends up queued, so IsIdle stays false until ClearAsyncPending is called.
  m_bAsyncPending = true;
  m_pAsyncLoader->LockBatch();
  for (auto& [name, resource] : m_resources)
    if (resource->m_iRequestCount > 0 && !resource->IsLoaded())
      m_pAsyncLoader->Enqueue(resource);
  m_pAsyncLoader->UnlockBatch();
}

void CResourceManager::UnloadUnused()
{
  // The resources stay registered and can be requested and loaded again.
  for (auto it = m_resources.rbegin(); it != m_resources.rend(); ++it)
    if (it->second->m_iRequestCount <= 0 && it->second->IsLoaded())
      it->second->Unload();
}

bool CResourceManager::IsIdle() const
{
  // An empty queue is not enough: finished loads may still wait in the done list, and the pending
  // flag may not have been cleared yet.
  return m_pAsyncLoader->IsIdle() && m_pAsyncLoader->IsDoneEmpty() && !m_bAsyncPending;
}

void CResourceManager::ReleaseAll()
{
  // What one resource holds may listen to another (a layout's objects to
  // their shader): every resource lets go of its data before any is deleted.
  for (auto it = m_resources.rbegin(); it != m_resources.rend(); ++it)
    it->second->Unload();
  for (auto it = m_resources.rbegin(); it != m_resources.rend(); ++it)
    delete it->second;
  // The pointers in all these maps are dangling after the deletes, so the maps must be emptied
  // before anything looks a resource up. The loaders stay, so lists can be read again.
  m_resources.clear();
  m_groups.clear();
  m_lists.clear();
  m_dependencyScans.clear();
}

const CResourceManager::SDependencyScan* CResourceManager::FindDependencyScan(const std::string& path) const
{
  auto it = m_dependencyScans.find(path);
  return it == m_dependencyScans.end() ? nullptr : &it->second;
}

void CResourceManager::KeepDependencyScan(const std::string& path, SDependencyScan scan)
{
  // A scan kept earlier for the same path is replaced.
  m_dependencyScans[path] = std::move(scan);
}

std::vector<CResourceBase*> CResourceManager::GetPendingLoads() const
{
  std::vector<CResourceBase*> pending;
  for (const auto& [name, resource] : m_resources)
    if (resource->m_iRequestCount > 0 && !resource->IsLoaded() && !m_pAsyncLoader->IsQueued(resource))
      pending.push_back(resource);
  return pending;
}

} // namespace Ulmara
