#pragma once
#include "Framework/Resources/Spline/ulSpline.h"
#include "Framework/Resources/ulDataResource.h"

namespace Ulmara {

// Kind "Spline": the paths of a ".spl" file in the folder "Splines\".
class CResourceSpline : public CDataResource<CSplineSet> {
public:
  class CLoader : public CDataResourceLoader<CResourceSpline> {
  public:
    CLoader() : CDataResourceLoader("Spline", "Splines\\", ".spl") {}
  };

  using CDataResource::CDataResource;

  void Load() override
  {
    auto set = std::make_unique<CSplineSet>();
    set->Load(m_sPath.c_str());
    m_pending = std::move(set);
  }
};

} // namespace Ulmara
