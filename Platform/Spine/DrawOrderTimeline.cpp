/*
 * Switches the skeleton's draw order at keys, without blending, by rewriting its list of slot
 * pointers.
 */
#include "Platform/Spine/DrawOrderTimeline.h"

#include "Platform/Spine/Skeleton.h"

namespace Platform::Spine {

void DrawOrderTimeline::AddKey(float time, std::vector<int> slotOrder)
{
  // Keys must be added in rising time order, as Duration takes the last one as the end.
  m_times.push_back(time);
  m_orders.push_back(std::move(slotOrder));
}

void DrawOrderTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float,
                              MixBlend blend, MixDirection direction) const
{
  int key = KeyBefore(m_times, time);
  const std::vector<int>* order = key >= 0 ? &m_orders[key] : nullptr;
  if (direction == MixDirection::Out && blend == MixBlend::Setup) {
    order = nullptr;
  } else if (key < 0) {
    if (blend != MixBlend::Setup && blend != MixBlend::First)
      return;
  }
  // No order, or an empty one, puts slot i at place i; any other must cover every place.
  for (size_t i = 0; i < skeleton.drawOrder.size(); ++i)
    skeleton.drawOrder[i] = skeleton.slots[order && !order->empty() ? (*order)[i] : i].get();
}

} // namespace Platform::Spine
