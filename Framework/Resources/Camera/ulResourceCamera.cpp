/*
 * Loads a camera animation file as a resource, handed over through m_pending once fully read.
 */
#include "Framework/Resources/Camera/ulResourceCamera.h"

namespace Ulmara {

void CResourceCamera::Load()
{
  auto spline = std::make_unique<CCameraSpline>();
  spline->Load(m_sPath.c_str());
  m_pending = std::move(spline);
}

} // namespace Ulmara
