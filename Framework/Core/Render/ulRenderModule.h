#pragma once
#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Render/ulSceneManager.h"

class CFont;

namespace Ulmara {

class CSystemInfoNode;

// Owns the scene manager and the system-information node. Initialised only
// while the current state lists it, so a state without it draws nothing but
// the cleared frame.
class CRenderModule : public IModule {
public:
  CRenderModule() : IModule("RenderModule", 7, 2) {}
  ~CRenderModule() override;

  // Stores the screen aspect and puts the system-information node (made at
  // the first Init) into the layer "SystemInfo".
  bool Init() override;
  void Update() override {}

  CSceneManager& GetSceneManager() { return m_sceneManager; }
  CSystemInfoNode* GetSystemInfoNode() const { return m_pSystemInfo; }

  // Set before Init to use a font without a font resource.
  CFont* m_pFont = nullptr;

private:
  CSceneManager m_sceneManager;
  CSystemInfoNode* m_pSystemInfo = nullptr;
};

inline CRenderModule* g_pRenderModule = nullptr;

} // namespace Ulmara
