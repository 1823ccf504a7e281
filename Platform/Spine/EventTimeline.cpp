/*
 * Collects the event keys an animation step passes over, as pointers into the timeline's own list,
 * so adding keys later can invalidate them.
 */
#include "Platform/Spine/EventTimeline.h"

#include <limits>

namespace Platform::Spine {

void EventTimeline::AddKey(Event event)
{
  m_events.push_back(std::move(event));
}

void EventTimeline::Apply(Skeleton&, float lastTime, float time, std::vector<const Event*>* events, float,
                          MixBlend, MixDirection) const
{
  if (!events)
    return;
  auto fire = [&](float after, float upTo) {
    for (const Event& event : m_events)
      if (event.time > after && event.time <= upTo)
        events->push_back(&event);
  };
  // A step from 1.8 to 0.1 fires a key at 1.9 first, then one at 0.
  if (lastTime > time) {
    fire(lastTime, std::numeric_limits<float>::max());
    lastTime = -1.0f;  // keys at 0 fire after a loop
  }
  fire(lastTime, time);
}

} // namespace Platform::Spine
