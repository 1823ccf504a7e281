#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulSharedByPath.h"

namespace Ulmara {

class CSpineAnimation;

// A Spine skeleton (".json"), the atlas beside it and an XML side file with
// its reference size; holds the master animation that users copy. The
// resources a loader makes share the master of files several of them name
// (the tutorials' two gesture hints are one skeleton).
class CResourceSpineAnim : public CResourceBase {
public:
  // A master with what its side file said.
  struct SMaster;
  using CMasters = CSharedByPath<SMaster>;

  class CParams : public CResourceParams {
  public:
    bool generateMipmap = false;
    bool zipped = false; // every file is read with ".z" appended
  };

  class CLoader : public CResourceLoader {
  public:
    explicit CLoader(int32_t textureGroup);
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "GenerateMipmap" and "Zipped".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    int32_t m_iTextureGroup;

  private:
    std::shared_ptr<CMasters> m_masters = std::make_shared<CMasters>();
  };

  // Without masters to share, every load reads the files.
  CResourceSpineAnim(const std::string& path, int32_t textureGroup, const CParams& params, CResourceManager* manager,
                     std::shared_ptr<CMasters> masters = nullptr);
  ~CResourceSpineAnim() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_master != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  uint64_t GetMemorySize() const override;

  // The master; null when not loaded; the same for every resource sharing
  // the files.
  CSpineAnimation* GetAnimation() const;
  // The side file's path (".xml", plus ".z" when zipped) and the atlas path.
  std::string GetSideFilePath() const;
  std::string GetAtlasPath() const;

  int32_t m_iReferenceWidth = 1600;
  int32_t m_iReferenceHeight = 960;
  bool m_bUseAtlas = true;
  // Where the list of the files this resource reads is kept; set by the
  // loader.
  std::string m_sFileListPath;

private:
  void ReadSideFile();
  std::shared_ptr<SMaster> Read();

  CParams m_params;
  int32_t m_iTextureGroup;
  std::shared_ptr<CMasters> m_masters;
  std::shared_ptr<SMaster> m_master;
  std::shared_ptr<SMaster> m_pending;
};

} // namespace Ulmara
