#pragma once
#include "Framework/Resources/Mask/ulTextureMask.h"
#include "Framework/Resources/ulDataResource.h"

namespace Ulmara {

// Kind "Mask": the mask of a ".msk" file in the folder "Masks\".
class CResourceMask : public CDataResource<CTextureMask> {
public:
  class CLoader : public CDataResourceLoader<CResourceMask> {
  public:
    CLoader() : CDataResourceLoader("Mask", "Masks\\", ".msk") {}
  };

  using CDataResource::CDataResource;

  void Load() override
  {
    auto mask = std::make_unique<CTextureMask>();
    mask->Load(m_sPath.c_str());
    m_pending = std::move(mask);
  }
  uint64_t GetMemorySize() const override
  {
    return m_current ? static_cast<uint64_t>(m_current->m_byteCount) : 0;
  }
};

} // namespace Ulmara
