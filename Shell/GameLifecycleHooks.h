#pragma once
#include "Shell/LifecycleHooks.h"

// The game's platform hooks: visibility suspends and resumes the game on its
// own thread, and a lost focus pauses it when it next can. Activation has
// nothing to do yet.
class CGameLifecycleHooks : public ILifecycleHooks {
public:
  void InitPlatformServices() override;
  void OnWindowShown() override;
  void OnWindowHidden() override;
  void OnWindowActivationChanged() override {}
  void SetDeactivationPending() override;
};
