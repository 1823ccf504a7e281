#pragma once
#include "Framework/Core/Application/ulApplicationState.h"
#include "Framework/Core/Sound/ulSoundHandle.h"

// Until the game's own screens exist, the demo content's state sequence ends
// with this one: it loads the group "Startup", greets in the current
// language, plays the start-up sound and moves on once the sound has ended.
class CDemoState : public Ulmara::IApplicationState {
public:
  CDemoState(Ulmara::CApplication* application, Ulmara::CAppConfig* config);

  void DeclareResources(const char* text) override;
  void OnEnter() override;
  void OnLeave() override;
  void HandleInput(float) override {}
  void Update(float delta) override;

private:
  bool m_bListAdded = false;
  bool m_bDone = false;
  Ulmara::SSoundHandle m_sound;
};
