#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

namespace Ulmara {

// A descriptor list named as a resource of another list (kind
// "ResourceList"). Its dependencies are what its file declares; loaded, it
// holds the registered resources its file names, Conditions included.
class CResourceDescriptorList : public CResourceBase {
public:
  class Params : public CResourceParams {};

  class Loader : public CResourceLoader {
  public:
    explicit Loader(CResourceManager* manager);
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

  private:
    CResourceManager* m_pListManager;
  };

  CResourceDescriptorList(const std::string& path, CResourceManager* manager, const Params& params);
  ~CResourceDescriptorList() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_committed != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return true; }
  uint64_t GetMemorySize() const override;

  // Null when not loaded.
  const std::vector<CResourceBase*>* GetResources() const { return m_committed.get(); }

  // The names of the file's entries, in order, collected by the reading
  // that registered the list (its only parse).
  std::vector<std::string> m_names;

private:
  Params m_params;
  std::unique_ptr<std::vector<CResourceBase*>> m_committed;
  // Load may run on the loader thread, where the manager's map must not be
  // read, so Commit looks the names up.
  bool m_loaded = false;
  CResourceManager* m_pListManager;
};

} // namespace Ulmara
