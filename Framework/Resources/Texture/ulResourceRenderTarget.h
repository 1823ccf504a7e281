#pragma once
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

#include <cstdint>
#include <string>

namespace Zarn::VideoMemory {
class CTexture;
}

namespace Ulmara {

// A render target of a given size (kind "RenderTarget"), made in Commit and
// shared by its path with every other user of that id.
class CResourceRenderTarget : public CResourceBase {
public:
  class CParams : public CResourceParams {
  public:
    int32_t width = 8;
    int32_t height = 8;
  };

  class CLoader : public CResourceLoader {
  public:
    explicit CLoader(int textureGroup);
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    ~CLoader() override;
    // Reads "Width" and "Height".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
    // The one screen-sized render target that every user shares: made at the
    // back buffer's size on first use (null before there is a back buffer).
    Zarn::VideoMemory::CTexture* GetScreenTexture();

    const int m_textureGroup;

  private:
    Zarn::VideoMemory::CTexture* m_pScreenTexture = nullptr;
  };

  CResourceRenderTarget(const std::string& path, CResourceManager* manager, const CParams& params, int textureGroup);
  ~CResourceRenderTarget() override;

  void Release() override;
  void Load() override {}
  void Commit() override;
  bool IsLoaded() const override { return m_texture != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  uint64_t GetMemorySize() const override;

  Zarn::VideoMemory::CTexture* GetTexture() const { return m_texture; }

private:
  CParams m_params;
  Zarn::VideoMemory::CTexture* m_texture = nullptr;
  const int m_textureGroup;
};

} // namespace Ulmara
