#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Resources/Spine/ulSpineHost.h"

namespace Platform::Spine {
class Atlas;
}

namespace Ulmara {

// A Spine texture atlas (kind "TextureAtlas", ".atlas") with its page
// textures. Page images are read in Load; their textures are made in Commit.
class CResourceTextureAtlas : public CResourceBase {
public:
  class Params : public CResourceParams {
  public:
    bool generateMipmap = false;
  };

  class Loader : public CResourceLoader {
  public:
    explicit Loader(int32_t textureGroup);
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "GenerateMipmap".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    int32_t m_iTextureGroup;
  };

  // The host object of the runtime's atlas and the atlas itself, declared
  // after it so that the atlas goes first while its pages still reach it.
  struct SAtlas {
    SSpineAtlasParams params;
    std::unique_ptr<Platform::Spine::Atlas> atlas;
  };

  CResourceTextureAtlas(const std::string& path, int32_t textureGroup, const Params& params, CResourceManager* manager);
  ~CResourceTextureAtlas() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_committed != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }

  // Null when not loaded (or when the file could not be read).
  const Platform::Spine::Atlas* GetAtlas() const { return m_committed ? m_committed->atlas.get() : nullptr; }

private:
  Params m_params;
  int32_t m_iTextureGroup;
  std::unique_ptr<SAtlas> m_committed;
  std::unique_ptr<SAtlas> m_pending;
};

} // namespace Ulmara
