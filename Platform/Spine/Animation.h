#pragma once
#include "Platform/Spine/Timeline.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Spine {

// Named set of timelines; its duration is the time of its last key.
class Animation {
public:
  Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);

  const std::string& Name() const { return m_name; }
  float Duration() const { return m_duration; }
  const std::vector<std::unique_ptr<Timeline>>& Timelines() const { return m_timelines; }
  bool Keys(const PropertyKey& key) const;

  // Poses the skeleton at `time`; events keyed in (lastTime, time] are
  // appended to `events` when it is not null. A looping animation wraps both
  // times into its duration.
  void Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<const Event*>* events,
             float alpha, MixBlend blend, MixDirection direction) const;

private:
  std::string m_name;
  std::vector<std::unique_ptr<Timeline>> m_timelines;
  std::vector<PropertyKey> m_keys;  // sorted
  float m_duration = 0;
};

} // namespace Platform::Spine
