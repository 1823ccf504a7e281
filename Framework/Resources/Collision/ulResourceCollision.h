#pragma once
#include "Framework/Resources/ulDataResource.h"
#include "ZarN/ColTree.h"

namespace Ulmara {

// Kind "Collision": the engine's collision tree of a ".bct" file in the
// folder "Collision\".
class CResourceCollision : public CDataResource<Zarn::CColTree> {
public:
  class CLoader : public CDataResourceLoader<CResourceCollision> {
  public:
    CLoader() : CDataResourceLoader("Collision", "Collision\\", ".bct") {}
  };

  using CDataResource::CDataResource;

  void Load() override { m_pending = std::make_unique<Zarn::CColTree>(m_sPath.c_str()); }
};

} // namespace Ulmara
