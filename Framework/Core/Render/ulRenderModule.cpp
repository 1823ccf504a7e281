#include "Framework/Core/Render/ulRenderModule.h"

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Debug/ulDebugModule.h"
#include "Framework/Core/Debug/ulSystemInfoNode.h"
#include "Framework/Resources/Spine/ulSpineShaderRenderer.h"
#include "Framework/Text/ulFontLookup.h"
#include "ZarN/ZRenderDevice.h"

namespace Ulmara {

CRenderModule::~CRenderModule()
{
  m_sceneManager.RemoveNode(m_pSystemInfo);
  delete m_pSystemInfo;
  if (GetSpineRenderer() == &CSpineShaderRenderer::Instance())
    SetSpineRenderer(nullptr);
}

bool CRenderModule::Init()
{
  if (!IModule::Init())
    return false;
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  if (width > 0 && height > 0)
    EngineBridge::SetScreenAspect(float(width) / float(height));
  // Skeletons draw through the simple shader from now on.
  SetSpineRenderer(&CSpineShaderRenderer::Instance());
  if (!m_pFont)
    m_pFont = FindResourceFont(CResourceManager::GetInstance(), kDebugFontName);
  // Made once: the module is initialised again after state switches, and the
  // layers it was in are gone by then.
  if (!m_pSystemInfo)
    m_pSystemInfo = new CSystemInfoNode(m_pFont);
  m_sceneManager.RemoveNode(m_pSystemInfo);
  m_sceneManager.AddNode(CSceneManager::kSystemInfoLayer, m_pSystemInfo, 1);
  // The resident debug module adds its node once, but every state switch
  // makes the layers anew: its overlays come back with each new state.
  if (g_pDebugModule && g_pDebugModule->GetDebugNode()) {
    m_sceneManager.RemoveNode(g_pDebugModule->GetDebugNode());
    m_sceneManager.AddNode(CSceneManager::kDebugInfoLayer, g_pDebugModule->GetDebugNode(), 1);
  }
  return true;
}

} // namespace Ulmara
