#pragma once
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulSceneManager.h"

namespace Ulmara {

// Scene manager and drawing; initialised only while the current state lists
// it, so a state without it draws nothing but the cleared frame.
class CRenderModule : public IModule {
public:
  CRenderModule() : IModule("RenderModule", 7, 2) {}
  void Update() override {}

  CSceneManager& GetSceneManager() { return m_sceneManager; }

private:
  CSceneManager m_sceneManager;
};

inline CRenderModule* g_pRenderModule = nullptr;

} // namespace Ulmara
