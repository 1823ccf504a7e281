#pragma once
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Resources/TexAnim/ulTexAnim.h"

namespace Ulmara {

// A texture animation (kind "TexAnim", ".tax"): an XML file listing one
// texture resource per frame, which are its dependencies.
class CResourceTexAnim : public CResourceBase {
public:
  class CParams : public CResourceParams {};

  class CLoader : public CResourceLoader {
  public:
    CLoader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
    const char* GetDependencyElement(const char* path) override;
    int GetDependencyDepth(const char* path) override;
  };

  CResourceTexAnim(const std::string& path, CResourceManager* manager, const CParams& params);
  ~CResourceTexAnim() override;

  void Release() override;
  // Frames beyond "FrameCount" are ignored; a name that is not a registered
  // texture gives its frame no texture.
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_committed != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return true; }
  uint64_t GetMemorySize() const override;

  // Null when not loaded.
  const CTexAnim* GetTexAnim() const { return m_committed.get(); }
  CTexAnim* GetTexAnim() { return m_committed.get(); }

private:
  CParams m_params;
  std::unique_ptr<CTexAnim> m_committed;
  std::unique_ptr<CTexAnim> m_pending;
};

} // namespace Ulmara
