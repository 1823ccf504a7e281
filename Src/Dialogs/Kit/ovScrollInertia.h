#pragma once

namespace Ovenfly {

// The free movement of a scrolled list between its limits, shared by the
// lists that fling with friction and spring back from beyond an end.
struct SScrollInertia {
  float maxSpeed = 2.8f;
  float friction = 7.0f;
  float spring = 50.0f;

  // One step from position p at speed v (updated in place); the new position.
  // Beyond an end the spring pulls back and the list stops exactly at the
  // limit; inside, the speed moves the list and friction slows it.
  float Step(float p, float& v, float minimum, float maximum, float dt) const;
};

// A scrolled list ticks each time it has moved kTickDistance, counting at most
// kTickStep of one move so a fling does not rattle.
constexpr float kTickStep = 0.06f;
constexpr float kTickDistance = 0.3f;

} // namespace Ovenfly
