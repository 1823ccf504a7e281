#pragma once
#include "Platform/Spine/Timeline.h"

namespace Platform::Spine {

// The skeleton's draw order from each key on: slot indices in drawing order,
// or the setup order for a key without one.
class DrawOrderTimeline : public Timeline {
public:
  void AddKey(float time, std::vector<int> slotOrder);
  TimelineKind Kind() const override { return TimelineKind::DrawOrder; }
  PropertyKey Key() const override { return {TimelineKind::DrawOrder, 0}; }
  float Duration() const override { return m_times.empty() ? 0.0f : m_times.back(); }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  std::vector<float> m_times;
  std::vector<std::vector<int>> m_orders;
};

} // namespace Platform::Spine
