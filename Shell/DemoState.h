#pragma once
#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Core/Render/ulSprite2DNode.h"
#include "Framework/Core/Sound/ulSoundHandle.h"

namespace Ulmara::Layout {
class CLayout2D;
}

namespace Ulmara::MagicParticles {
class CEffectFile;
class CEmitter;
} // namespace Ulmara::MagicParticles

// Until the restaurant maps exist, the start state switches to this one in
// their place (registered under each map's name): it loads the group
// "Startup", greets in the current language, plays the start-up sound and
// the sparks of the start-up effect, shows the System group's tile up in the
// left corner and the demo layout (its badge up in the right corner), and
// moves on once the sound has ended and the sparks have had their time.
class CDemoState : public Ulmara::IApplicationState, private Ulmara::CQuickNode::Delegate {
public:
  CDemoState(Ulmara::CApplication* application, Ulmara::CAppConfig* config);

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float) override {}
  void Update(float delta) override;

private:
  void Draw() override;

  bool m_bListAdded = false;
  bool m_bDone = false;
  Ulmara::SSoundHandle m_sound;
  Ulmara::CQuickNode m_effectNode{"DemoEffect", this};
  Ulmara::CSprite2DNode m_tile;
  Ulmara::MagicParticles::CEffectFile* m_pEffect = nullptr;
  Ulmara::MagicParticles::CEmitter* m_pEmitter = nullptr;
  float m_fEffectTimeLeft = 0.0f;
  Ulmara::Layout::CLayout2D* m_pLayout = nullptr; // the group's, not owned
};
