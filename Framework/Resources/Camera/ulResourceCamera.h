#pragma once
#include "Framework/Resources/Camera/ulCameraSpline.h"
#include "Framework/Resources/ulDataResource.h"

namespace Ulmara {

// Kind "Camera": the cameras of a ".cam" file in the folder "Cameras\".
class CResourceCamera : public CDataResource<CCameraSpline> {
public:
  class CLoader : public CDataResourceLoader<CResourceCamera> {
  public:
    CLoader() : CDataResourceLoader("Camera", "Cameras\\", ".cam") {}
  };

  using CDataResource::CDataResource;

  void Load() override;
};

} // namespace Ulmara
