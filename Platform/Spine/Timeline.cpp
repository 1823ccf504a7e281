/*
 * Finds the key that holds at a given time and blends keyed values into a pose. Sample picks the
 * key with KeyBefore, shapes the progress to the next key with the curve of the earlier one and
 * interpolates. MixValue then weighs one such value against the setup or current value.
 */
#include "Platform/Spine/Timeline.h"

#include <algorithm>
#include <cmath>

namespace Platform::Spine {

int KeyBefore(const std::vector<float>& times, float time)
{
  // Skips past equal times, so a key exactly at `time` counts: times 0, 1, 1, 2 at time 1 give
  // index 2. The times must be sorted.
  auto after = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(after - times.begin()) - 1;
}

float WrapDegrees(float degrees)
{
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f)
    degrees -= 360.0f;
  else if (degrees < -180.0f)
    degrees += 360.0f;
  return degrees;
}

void MixValue(float& value, float setup, const float* keyed, float alpha, MixBlend blend)
{
  if (!keyed) {
    if (blend == MixBlend::Setup)
      value = setup;
    else if (blend == MixBlend::First)
      value += (setup - value) * alpha;
    return;
  }
  if (blend == MixBlend::Setup)
    value = setup + (*keyed - setup) * alpha;
  else
    value += (*keyed - value) * alpha;
}

void CurveTimeline::AddKey(float time, const float* values, const Curve& curve)
{
  m_times.push_back(time);
  m_values.insert(m_values.end(), values, values + m_valueCount);
  m_curves.push_back(curve);
}

bool CurveTimeline::Sample(float time, float* out, bool wrapFirst) const
{
  int key = KeyBefore(m_times, time);
  if (key < 0)
    return false;
  const float* from = &m_values[key * m_valueCount];
  if (key + 1 >= KeyCount()) {
    std::copy(from, from + m_valueCount, out);
    return true;
  }
  const float* to = from + m_valueCount;
  float span = m_times[key + 1] - m_times[key];
  float percent = span > 0 ? (time - m_times[key]) / span : 1.0f;
  percent = m_curves[key].Apply(std::clamp(percent, 0.0f, 1.0f));
  for (int i = 0; i < m_valueCount; ++i) {
    float change = to[i] - from[i];
    // From 170 to -170 degrees the change of -340 becomes 20.
    if (i == 0 && wrapFirst)
      change = WrapDegrees(change);
    out[i] = from[i] + change * percent;
  }
  return true;
}

} // namespace Platform::Spine
