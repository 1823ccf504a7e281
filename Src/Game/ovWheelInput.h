#pragma once

namespace Ovenfly {

// The game's mouse wheel, read once per frame from the engine's wheel count:
// the notches of this frame and an acceleration (0 to 1.8) that grows while
// the wheel keeps turning one way, so fast turning covers more ground.
struct SWheelInput {
  float notches = 0.0f;
  float acceleration = 0.0f;
  float direction = 0.0f; // of the last turn: +1, -1, or 0 before any
};

inline SWheelInput g_wheelInput;

void UpdateWheelInput(float dt);
// (acceleration + 1) x this frame's notches; 0 while the wheel rests.
float GetWheelAmount();

} // namespace Ovenfly
