#include "Framework/Core/Render/ulRenderModule.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Text/ulFontLookup.h"
#include "ZarN/ZRenderDevice.h"

namespace Ulmara {

CRenderModule::~CRenderModule()
{
  m_sceneManager.RemoveNode(m_pSystemInfo);
  delete m_pSystemInfo;
}

bool CRenderModule::Init()
{
  if (!IModule::Init())
    return false;
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  if (width > 0 && height > 0)
    EngineBridge::SetScreenAspect(float(width) / float(height));
  if (!m_pFont)
    m_pFont = FindResourceFont(CResourceManager::GetInstance(), kDebugFontName);
  // Made once: the module is initialised again after state switches, and the
  // layers it was in are gone by then.
  if (!m_pSystemInfo)
    m_pSystemInfo = new CSystemInfoNode(m_pFont);
  m_sceneManager.RemoveNode(m_pSystemInfo);
  m_sceneManager.AddNode(CSceneManager::kSystemInfoLayer, m_pSystemInfo, 1);
  return true;
}

} // namespace Ulmara
