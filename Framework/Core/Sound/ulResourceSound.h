#pragma once
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

namespace Ulmara {

class CSoundData;

// A sound as a resource (kind "Sound", folder "Sounds\\"). The engine picks
// the file: "name.ogg", or "name.wav" for a whole sound.
class CResourceSound : public CResourceBase {
public:
  class Params : public CResourceParams {
  public:
    bool looped = false;
    bool streamed = false;
  };

  class Loader : public CResourceLoader {
  public:
    Loader();
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "Looped" and "Streamed".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;
  };

  CResourceSound(const std::string& path, CResourceManager* manager, const Params& params);
  ~CResourceSound() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_pData != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // Two bytes per sample of a whole sound; 0 for a stream.
  uint64_t GetMemorySize() const override;

  // What Play takes; null until committed.
  CSoundData* GetData() const { return m_pData; }

private:
  Params m_params;
  CSoundData* m_pPending = nullptr;
  CSoundData* m_pData = nullptr;
};

} // namespace Ulmara
