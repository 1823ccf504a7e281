/*
 * Turns the engine's wheel count into a scroll amount that grows with steady turning.
 * UpdateWheelInput refreshes the shared g_wheelInput and has to run once per frame before
 * GetWheelAmount is read, since each call adds dt again.
 */
#include "Src/Game/ovWheelInput.h"

#include <algorithm>

#include "ZarN/ZInput.h"

namespace Ovenfly {
namespace {

constexpr float kMaxAcceleration = 1.8f;
// Growth per second of turning: from 0 the cap is reached after 1.8 / 4 = 0.45 seconds.
constexpr float kGrowth = 4.0f;

} // namespace

void UpdateWheelInput(float dt)
{
  SWheelInput& wheel = g_wheelInput;
  wheel.notches = Zarn::g_Input.frame.wheel;
  if (wheel.notches == 0.0f) {
    // Rest wears the acceleration down by 1 per second and leaves the direction alone, so going on
    // the same way soon after keeps what is left.
    wheel.acceleration = std::max(0.0f, wheel.acceleration - dt);
    return;
  }
  const float direction = wheel.notches > 0.0f ? 1.0f : -1.0f;
  // Turning back starts slow again.
  wheel.acceleration = direction == wheel.direction ? std::min(kMaxAcceleration, wheel.acceleration + kGrowth * dt) : 0.0f;
  wheel.direction = direction;
}

float GetWheelAmount() { return (g_wheelInput.acceleration + 1.0f) * g_wheelInput.notches; }

} // namespace Ovenfly
