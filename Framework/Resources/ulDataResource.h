#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

namespace Ulmara {

// The shape shared by the kinds whose loaded data is one object read from one
// file: Load (in the kind) makes the pending object, Commit makes it current,
// Release destroys both.
template <typename T, typename Params = CResourceParams>
class CDataResource : public CResourceBase {
public:
  using CParams = Params;

  CDataResource(const std::string& path, CResourceManager* manager, const Params& params)
    : CResourceBase(path, manager), m_params(params)
  {
  }
  ~CDataResource() override { Unload(); }

  void Release() final
  {
    m_current.reset();
    m_pending.reset();
  }
  void Commit() final
  {
    if (m_pending)
      m_current = std::move(m_pending);
  }
  bool IsLoaded() const final { return m_current != nullptr; }
  CResourceParams* GetParams() final { return &m_params; }
  bool HasDependencies() const final { return false; }

  // Null while not loaded.
  T* GetData() const { return m_current.get(); }

protected:
  Params m_params;
  std::unique_ptr<T> m_pending;
  std::unique_ptr<T> m_current;
};

// The loader of a kind that reads no descriptor attribute of its own.
template <typename Resource>
class CDataResourceLoader : public CResourceLoader {
public:
  using CResourceLoader::CResourceLoader;

  CResourceBase* Create(const CString&, const CString& fileName, const CResourceParams& params) override
  {
    auto* resource = new Resource(ComposePath(fileName, params), m_pManager,
                                  static_cast<const typename Resource::CParams&>(params));
    resource->m_sKindName = m_sKindName;
    return resource;
  }

  CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement*,
                               bool explicitDir) override
  {
    typename Resource::CParams params;
    params.explicitDir = explicitDir;
    return Create(name, fileName, params);
  }
};

} // namespace Ulmara
