#pragma once

// Stand-in for the companion component's ad system: no ads are fetched or
// shown; it keeps what it was told so the program's calls can be followed.
namespace Platform::Companion::AdSystem {

// Before the instance starts; the argument is the component's own.
void Prepare(int mode);
void Start();
void OnAppShown();
void OnAppHidden();
// The component's per-frame work; counted only.
void Tick();

struct State {
  bool prepared = false;
  bool started = false;
  bool appShown = true;
  int ticks = 0;
};
State GetState();
void ResetState();

} // namespace Platform::Companion::AdSystem
