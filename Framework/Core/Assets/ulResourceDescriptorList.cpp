#include "Framework/Core/Assets/ulResourceDescriptorList.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/ulHelpers.h"

#include <cstring>
#include <tinyxml2.h>

namespace Ulmara {

namespace {

void CollectNames(const tinyxml2::XMLElement* element, std::vector<std::string>& names)
{
  for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (std::strcmp(child->Name(), "Directory") == 0 || std::strcmp(child->Name(), "Condition") == 0)
      CollectNames(child, names);
    else if (const char* name = child->Attribute("Name"))
      names.push_back(name);
  }
}

} // namespace

CResourceDescriptorList::Loader::Loader(CResourceManager* manager)
  : CResourceLoader("ResourceList", "", ".res"), m_pListManager(manager)
{
}

CResourceBase* CResourceDescriptorList::Loader::Create(const CString&, const CString& fileName,
                                                      const CResourceParams& params)
{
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

CResourceDescriptorList::~CResourceDescriptorList() { Unload(); }

void CResourceDescriptorList::Release()
{
  m_committed.reset();
  m_pending.reset();
}

void CResourceDescriptorList::Load()
{
  tinyxml2::XMLDocument document;
  LoadXmlDocument(m_sPath.c_str(), document);
  m_pending = std::make_unique<std::vector<std::string>>();
  if (const tinyxml2::XMLElement* root = document.RootElement())
    CollectNames(root, *m_pending);
}

void CResourceDescriptorList::Commit()
{
  if (!m_pending)
    return;
  m_committed = std::make_unique<std::vector<CResourceBase*>>();
  for (const std::string& name : *m_pending)
    if (CResourceBase* resource = m_pListManager->FindResource(name.c_str()))
      m_committed->push_back(resource);
  m_pending.reset();
}

uint64_t CResourceDescriptorList::GetMemorySize() const { return m_committed ? 4 * m_committed->size() : 0; }

} // namespace Ulmara
