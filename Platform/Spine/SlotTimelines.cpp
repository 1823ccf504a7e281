#include "Platform/Spine/SlotTimelines.h"

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Skeleton.h"

#include <algorithm>

namespace Platform::Spine {

void AttachmentTimeline::AddKey(float time, std::string attachmentName)
{
  m_times.push_back(time);
  m_names.push_back(std::move(attachmentName));
}

void AttachmentTimeline::Show(Skeleton& skeleton, const std::string& name) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(m_slotIndex, name));
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float,
                               MixBlend blend, MixDirection direction) const
{
  const bool fromSetup = blend == MixBlend::Setup || blend == MixBlend::First;
  int key = KeyBefore(m_times, time);
  if (direction == MixDirection::Out || key < 0) {
    if (fromSetup)
      Show(skeleton, skeleton.slots[m_slotIndex]->data.attachmentName);
    return;
  }
  Show(skeleton, m_names[key]);
}

void ColorTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                          MixBlend blend, MixDirection) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  const Color& setup = slot.data.color;
  float* current[4] = {&slot.color.r, &slot.color.g, &slot.color.b, &slot.color.a};
  const float setupValues[4] = {setup.r, setup.g, setup.b, setup.a};
  float keyed[4];
  const bool fromSetup = blend == MixBlend::Setup || blend == MixBlend::First;
  if (!Sample(time, keyed)) {
    if (fromSetup)
      slot.color = setup;
    return;
  }
  for (int i = 0; i < 4; ++i) {
    float start = fromSetup ? setupValues[i] : *current[i];
    *current[i] = start + (keyed[i] - start) * alpha;
  }
}

void DeformTimeline::AddKey(float time, std::vector<float> offsets, const Curve& curve)
{
  m_times.push_back(time);
  m_offsets.push_back(std::move(offsets));
  m_curves.push_back(curve);
}

void DeformTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                           MixBlend blend, MixDirection) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  const Attachment* shown = slot.GetAttachment();
  if (!shown || shown->Type() == AttachmentType::Region ||
      static_cast<const VertexAttachment*>(shown)->deformAttachment != &m_attachment)
    return;

  std::vector<float>& deform = slot.deform;
  const bool fromSetup = blend == MixBlend::Setup || blend == MixBlend::First;
  int key = KeyBefore(m_times, time);
  if (key < 0) {
    if (fromSetup)
      deform.clear();
    return;
  }
  const size_t length = m_offsets[key].size();
  if (deform.size() != length)
    deform.assign(length, 0.0f);

  const std::vector<float>& from = m_offsets[key];
  float percent = 0;
  const std::vector<float>* to = &from;
  if (key + 1 < static_cast<int>(m_times.size())) {
    to = &m_offsets[key + 1];
    float span = m_times[key + 1] - m_times[key];
    percent = m_curves[key].Apply(span > 0 ? std::clamp((time - m_times[key]) / span, 0.0f, 1.0f) : 1.0f);
  }
  for (size_t i = 0; i < length; ++i) {
    float target = from[i] + ((*to)[i] - from[i]) * percent;
    switch (blend) {
    case MixBlend::Setup:
    case MixBlend::First:
      deform[i] = target * alpha;
      break;
    case MixBlend::Replace:
      deform[i] += (target - deform[i]) * alpha;
      break;
    case MixBlend::Add:
      deform[i] += target * alpha;
      break;
    }
  }
}

} // namespace Platform::Spine
