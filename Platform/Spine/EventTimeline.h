#pragma once
#include "Platform/Spine/Event.h"
#include "Platform/Spine/Timeline.h"

namespace Platform::Spine {

// Events keyed in time. Applying from lastTime to time fires the keys in
// (lastTime, time]; when time is below lastTime the animation looped, and the
// keys up to the end fire before those from the start.
class EventTimeline : public Timeline {
public:
  void AddKey(Event event);  // keys in time order
  const std::vector<Event>& Keys() const { return m_events; }
  TimelineKind Kind() const override { return TimelineKind::Event; }
  PropertyKey Key() const override { return {TimelineKind::Event, 0}; }
  float Duration() const override { return m_events.empty() ? 0.0f : m_events.back().time; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  std::vector<Event> m_events;
};

} // namespace Platform::Spine
