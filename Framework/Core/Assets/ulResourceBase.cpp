/*
 * Takes a resource through its two-part load and its unload, and carries contexts and request
 * counts down its dependencies. Listener notices run under the resource's lock, while Load, Commit
 * and Release run outside it. The recursive walks keep no record of where they have been, so they
 * end only if the dependencies form no cycle.
 */
#include "Framework/Core/Assets/ulResourceBase.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"

namespace Ulmara {

CResourceBase::CResourceBase(const std::string& path, CResourceManager* manager) : m_sPath(path), m_pManager(manager)
{
}

void CResourceBase::SetContext(uintptr_t context)
{
  if (m_context != context)
    m_context = context;
}

// Reaches everything below this resource but leaves its own context unchanged.
void CResourceBase::SetContextRecursive(uintptr_t context)
{
  for (CResourceBase* dependency : m_dependencies) {
    dependency->SetContext(context);
    if (dependency->HasDependencies())
      dependency->SetContextRecursive(context);
  }
}

void CResourceBase::AddListener(ResourceLoadingListener* listener)
{
  Platform::System::CriticalSectionLock guard(m_lock);
  m_listeners.insert(listener);
}

void CResourceBase::RemoveListener(ResourceLoadingListener* listener)
{
  Platform::System::CriticalSectionLock guard(m_lock);
  m_listeners.erase(listener);
}

void CResourceBase::Notify(ENotice notice)
{
  // Held across the callbacks: an insert or erase from another thread would disturb the iteration.
  Platform::System::CriticalSectionLock guard(m_lock);
  for (ResourceLoadingListener* listener : m_listeners) {
    switch (notice) {
    case ENotice::LoadBegin: listener->OnLoadBegin(this); break;
    case ENotice::LoadEnd: listener->OnLoadEnd(this); break;
    case ENotice::UnloadBegin: listener->OnUnloadBegin(this); break;
    case ENotice::UnloadEnd: listener->OnUnloadEnd(this); break;
    }
  }
}

void CResourceBase::BeginLoad()
{
  Notify(ENotice::LoadBegin);
  Load();
}

void CResourceBase::EndLoad()
{
  Commit();
  Notify(ENotice::LoadEnd);
}

void CResourceBase::Unload()
{
  Notify(ENotice::UnloadBegin);
  Release();
  Notify(ENotice::UnloadEnd);
}

void CResourceBase::RequestDependencies(bool force)
{
  for (CResourceBase* dependency : m_dependencies) {
    if (dependency->m_bLoadExplicitly && !force)
      continue;
    // Counted once per path: a dependency reached through two lists gains 2, and a release with
    // the same force takes both back.
    ++dependency->m_iRequestCount;
    if (dependency->HasDependencies())
      dependency->RequestDependencies(force);
  }
}

void CResourceBase::ReleaseDependencies(CAsyncLoader* loader, bool force)
{
  for (CResourceBase* dependency : m_dependencies) {
    if (dependency->m_bLoadExplicitly && !force)
      continue;
    // The count drops even without a loader; only the cancelling needs one.
    if (--dependency->m_iRequestCount <= 0 && loader)
      loader->Cancel(dependency);
    if (dependency->HasDependencies())
      dependency->ReleaseDependencies(loader, force);
  }
}

} // namespace Ulmara
