#pragma once
#include "Shell/LifecycleHooks.h"

// The game's platform hooks: visibility suspends and resumes the game on its
// own thread, a lost focus pauses it when it next can, and an activation
// queues the steps that wait for the player's return.
class CGameLifecycleHooks : public ILifecycleHooks {
public:
  void InitPlatformServices() override;
  void OnWindowShown() override;
  void OnWindowHidden() override;
  void OnWindowActivationChanged() override;
  void SetDeactivationPending() override;
};
