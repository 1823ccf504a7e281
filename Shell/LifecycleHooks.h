#pragma once

// What the application object tells the game of the program's lifecycle, on
// the UI thread; the game takes each up on its own thread.
class ILifecycleHooks {
public:
  virtual ~ILifecycleHooks() = default;
  virtual void InitPlatformServices() = 0;
  virtual void OnWindowShown() = 0;
  virtual void OnWindowHidden() = 0;
  // The window got the focus, by a pointer or by code.
  virtual void OnWindowActivationChanged() = 0;
  // The window lost the focus: the game pauses itself when it next can.
  virtual void SetDeactivationPending() = 0;
};
