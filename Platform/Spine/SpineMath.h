#pragma once
#include <cmath>
#include <numbers>

namespace Platform::Spine {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegRad = kPi / 180.0f;
constexpr float kRadDeg = 180.0f / kPi;

inline float CosDeg(float degrees) { return std::cos(degrees * kDegRad); }
inline float SinDeg(float degrees) { return std::sin(degrees * kDegRad); }

// An angle in radians brought into -pi..pi (one turn is enough for the
// differences of two angles that are each in that range).
inline float WrapRadians(float radians)
{
  if (radians > kPi)
    return radians - 2 * kPi;
  if (radians < -kPi)
    return radians + 2 * kPi;
  return radians;
}

} // namespace Platform::Spine
