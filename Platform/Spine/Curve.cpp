#include "Platform/Spine/Curve.h"

namespace Platform::Spine {

namespace {
float Bezier(float t, float p1, float p2)
{
  // End points are 0 and 1.
  float u = 1.0f - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}
} // namespace

float Curve::Apply(float percent) const
{
  if (kind == Kind::Linear)
    return percent;
  if (kind == Kind::Stepped)
    return percent >= 1.0f ? 1.0f : 0.0f;
  // The curve's x is monotonic for handles in 0..1: bisect for the parameter.
  float low = 0, high = 1, t = percent;
  for (int i = 0; i < 30; ++i) {
    t = (low + high) / 2;
    if (Bezier(t, cx1, cx2) < percent)
      low = t;
    else
      high = t;
  }
  return Bezier(t, cy1, cy2);
}

} // namespace Platform::Spine
