#pragma once
#include <cstdint>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/ulList.h"
#include "Platform/System/CriticalSection.h"

namespace Ulmara {

namespace MagicParticles {

class CEffectFile;

// One opened particle file shared by every resource whose data has its
// digest.
struct SSharedEffectData {
  CEffectFile* file;
  uint8_t digest[16];
  int32_t useCount;
};

} // namespace MagicParticles

// Kind "Effect": a handle on an opened ".ptc" particle file. Resources whose
// files hold the same bytes share one effect file.
class CResourceEffect : public CResourceBase {
public:
  class CParams : public CResourceParams {
  public:
    bool generateMipmaps = false;
    bool zipped = false;
  };

  // Owns the lists of open files and shared data and the particle-system
  // lock every effect file and effect resource uses.
  class CLoader : public CResourceLoader {
  public:
    explicit CLoader(int32_t textureGroup);
    ~CLoader() override;

    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    CList<MagicParticles::CEffectFile*> m_openFiles;
    CList<MagicParticles::SSharedEffectData> m_sharedData;
    int32_t m_iTextureGroup;
    Platform::System::CriticalSection m_lock;
  };

  CResourceEffect(const std::string& path, CResourceManager* manager, const CParams& params, CLoader& loader);
  ~CResourceEffect() override;

  void Release() override;
  // Effects are read in Commit.
  void Load() override {}
  void Commit() override;
  bool IsLoaded() const override { return m_pLoaded != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  uint64_t GetMemorySize() const override;

  // Null while not loaded.
  MagicParticles::CEffectFile* GetEffectFile() const { return m_pLoaded; }

  CParams m_params;
  MagicParticles::CEffectFile* m_pLoaded = nullptr;
  MagicParticles::CEffectFile* m_pPending = nullptr;
  std::string m_sRootFolder;
  // Where the list of the files this resource reads is kept.
  std::string m_sFileListPath;
  CList<MagicParticles::CEffectFile*>* m_pOpenFiles;
  CList<MagicParticles::SSharedEffectData>* m_pSharedData;
  int32_t m_iTextureGroup;
  Platform::System::CriticalSection* m_pLock;

private:
  void Drop(MagicParticles::CEffectFile*& file);
};

} // namespace Ulmara
