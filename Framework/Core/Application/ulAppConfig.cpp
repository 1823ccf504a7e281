#include "Framework/Core/Application/ulAppConfig.h"

namespace Ulmara {

CAppConfig::~CAppConfig()
{
  ClearVolumes();
}

void CAppConfig::ClearVolumes()
{
  for (SVolume* volume : m_volumes)
    delete volume;
  m_volumes.clear();
}

void CAppConfig::AddVolume(int kind, const char* path, const char* name)
{
  m_volumes.push_back(new SVolume{path ? path : "", name ? name : "", kind, nullptr});
}

} // namespace Ulmara
