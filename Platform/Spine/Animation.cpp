/*
 * Runs a set of timelines as one unit and keeps their property keys sorted, so that asking whether
 * a property is keyed is a binary search.
 */
#include "Platform/Spine/Animation.h"

#include <algorithm>
#include <cmath>

namespace Platform::Spine {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : m_name(std::move(name)), m_timelines(std::move(timelines))
{
  for (const auto& timeline : m_timelines) {
    m_duration = std::max(m_duration, timeline->Duration());
    m_keys.push_back(timeline->Key());
  }
  std::sort(m_keys.begin(), m_keys.end());
}

bool Animation::Keys(const PropertyKey& key) const
{
  return std::binary_search(m_keys.begin(), m_keys.end(), key);
}

void Animation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
                      float alpha, MixBlend blend, MixDirection direction) const
{
  // A time equal to the duration wraps to 0. A negative lastTime is left as it is, so that a key
  // at time 0 still lies after it and fires.
  if (loop && m_duration > 0) {
    time = std::fmod(time, m_duration);
    if (lastTime > 0)
      lastTime = std::fmod(lastTime, m_duration);
  }
  for (const auto& timeline : m_timelines)
    timeline->Apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

} // namespace Platform::Spine
