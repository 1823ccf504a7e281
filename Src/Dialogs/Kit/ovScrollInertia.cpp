/*
 * Advances a scrolled list by one time step, with friction between the limits and a spring beyond
 * them.
 */
#include "Src/Dialogs/Kit/ovScrollInertia.h"

#include <algorithm>
#include <cmath>

namespace Ovenfly {

float SScrollInertia::Step(float p, float& v, float minimum, float maximum, float dt) const
{
  float next = p;
  if (p < minimum) {
    const float k = std::fabs(minimum - p) * spring;
    v += k * dt;
    // At 0.1 below the minimum with spring 50, k is 5; from rest, 0.02 s moves the list by 0.003.
    float step = v * dt + 0.5f * k * dt * dt;
    // Movement still heading outwards is damped, to a sixth when k is 5.
    if (v < 0.0f)
      step *= 1.0f / (k + 1.0f);
    v = std::clamp(v, -maxSpeed, maxSpeed);
    next = p + step;
    if (next > minimum) {
      next = minimum;
      v = 0.0f;
    }
  } else if (p > maximum) {
    const float k = std::fabs(maximum - p) * spring;
    v -= k * dt;
    float step = v * dt - 0.5f * k * dt * dt;
    if (v > 0.0f)
      step *= 1.0f / (k + 1.0f);
    v = std::clamp(v, -maxSpeed, maxSpeed);
    next = p + step;
    if (next < maximum) {
      next = maximum;
      v = 0.0f;
    }
  } else {
    next = p + v * dt;
    const float slowdown = friction * dt;
    // Stopping at zero keeps friction from reversing the motion.
    v = v > 0.0f ? std::max(0.0f, v - slowdown) : std::min(0.0f, v + slowdown);
    v = std::clamp(v, -maxSpeed, maxSpeed);
  }
  return next;
}

} // namespace Ovenfly
