/*
 * Makes a descriptor list loadable as a resource in its own right. Load only raises a flag, and
 * Commit turns the names collected at registration into pointers through the manager. The names
 * must therefore be filled in before Commit runs.
 */
#include "Framework/Core/Assets/ulResourceDescriptorList.h"

#include "Framework/Core/Assets/ulResourceManager.h"

namespace Ulmara {

CResourceDescriptorList::Loader::Loader(CResourceManager* manager)
  : CResourceLoader("ResourceList", "", ".res"), m_pListManager(manager)
{
}

CResourceBase* CResourceDescriptorList::Loader::Create(const CString&, const CString& fileName,
                                                      const CResourceParams& params)
{
  // The cast is unchecked, so callers must pass this class's own Params.
  auto* resource = new CResourceDescriptorList(ComposePath(fileName, params), m_pListManager,
                                               static_cast<const Params&>(params));
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceDescriptorList::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                             const tinyxml2::XMLElement*, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  return Create(name, fileName, params);
}

CResourceDescriptorList::CResourceDescriptorList(const std::string& path, CResourceManager* manager,
                                                 const Params& params)
  : CResourceBase(path, manager), m_params(params), m_pListManager(manager)
{
}

// Called here because Release is pure virtual in the base, whose destructor could no longer reach
// this version.
CResourceDescriptorList::~CResourceDescriptorList() { Unload(); }

void CResourceDescriptorList::Release()
{
  m_committed.reset();
  // Clearing the flag makes a Commit that follows without a new Load do nothing.
  m_loaded = false;
}

void CResourceDescriptorList::Load() { m_loaded = true; }

void CResourceDescriptorList::Commit()
{
  if (!m_loaded)
    return;
  // Names with no registered resource are skipped, so the result can be shorter than m_names; even
  // an empty one counts as loaded.
  m_committed = std::make_unique<std::vector<CResourceBase*>>();
  for (const std::string& name : m_names)
    if (CResourceBase* resource = m_pListManager->FindResource(name.c_str()))
      m_committed->push_back(resource);
  m_loaded = false;
}

uint64_t CResourceDescriptorList::GetMemorySize() const { return m_committed ? 4 * m_committed->size() : 0; }

} // namespace Ulmara
