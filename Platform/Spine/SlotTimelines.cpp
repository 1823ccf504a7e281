/*
 * Applies the keyed changes of one slot to a skeleton: which attachment it shows, its light and
 * dark colours, and the offsets of its mesh vertices. Each Apply looks up the slot by index,
 * leaves it alone while its bone is inactive, finds the key for the time and writes the result
 * into the slot. Colours are sampled into a local array and blended by MixColor, deformations
 * interpolate their own offset arrays, and attachments switch without blending. Apply changes
 * nothing in the timeline, so what carries over from one call to the next is the pose in the slot.
 */
#include "Platform/Spine/SlotTimelines.h"

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Skeleton.h"

#include <algorithm>

namespace Platform::Spine {

namespace {

void Show(Skeleton& skeleton, Slot& slot, const std::string& name)
{
  slot.SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(slot.data.index, name));
}

// Colour channels towards keyed values (null before the first key).
void MixColor(float* const* current, const float* setup, const float* keyed, int count, float alpha, MixBlend blend)
{
  // At full weight a keyed value simply replaces the channel, whatever the blend, so Add acts like
  // Replace for colours.
  if (keyed && alpha == 1) {
    for (int i = 0; i < count; ++i)
      *current[i] = keyed[i];
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Putting the channel at its setup value first makes the Replace mix below start from there.
    // With setup 1, keyed 0.5 and alpha 0.5 the result is 0.75, whatever the channel held before.
    if (keyed && blend == MixBlend::Setup)
      *current[i] = setup[i];
    // Without a key the caller's own blend is passed on: Setup restores the channel, First moves
    // it towards setup, Replace and Add leave it.
    MixValue(*current[i], setup[i], keyed ? &keyed[i] : nullptr, alpha, keyed ? MixBlend::Replace : blend);
  }
}

} // namespace

void AttachmentTimeline::AddKey(float time, std::string attachmentName)
{
  // Keys must be added in ascending time, since KeyBefore does a binary search; names share the
  // index of their time.
  m_times.push_back(time);
  m_names.push_back(std::move(attachmentName));
}

const std::string* AttachmentTimeline::NameAt(float time) const
{
  int key = KeyBefore(m_times, time);
  // Null means no key has been reached, while a pointer to an empty name means a key that hides
  // the attachment. The pointer goes stale when another key is added.
  return key < 0 ? nullptr : &m_names[key];
}

void AttachmentTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float,
                               MixBlend blend, MixDirection direction) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  if (!slot.bone.active)
    return;
  const std::string* name = NameAt(time);
  // Mixing out over the setup pose ignores the keys. Before the first key, Setup and First bring
  // back the setup attachment, while Replace and Add keep what is shown.
  if ((direction == MixDirection::Out && blend == MixBlend::Setup) || !name) {
    if (blend == MixBlend::Setup || blend == MixBlend::First)
      Show(skeleton, slot, slot.data.attachmentName);
    return;
  }
  Show(skeleton, slot, *name);
}

void ColorTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                          MixBlend blend, MixDirection) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  if (!slot.bone.active)
    return;
  const Color& setup = slot.data.color;
  // Channels are paired by index, so this order must match both setupValues and the order in which
  // the values were keyed.
  float* const current[4] = {&slot.color.r, &slot.color.g, &slot.color.b, &slot.color.a};
  const float setupValues[4] = {setup.r, setup.g, setup.b, setup.a};
  float keyed[4];
  // `keyed` is filled only when Sample returns true; before the first key null goes in its place.
  MixColor(current, setupValues, Sample(time, keyed) ? keyed : nullptr, 4, alpha, blend);
}

void TwoColorTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                             MixBlend blend, MixDirection) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  if (!slot.bone.active)
    return;
  const Color& light = slot.data.color;
  const Color& dark = slot.data.darkColor;
  // Four light channels, then three dark ones: the dark colour's alpha is not animated.
  float* const current[7] = {&slot.color.r,     &slot.color.g,     &slot.color.b,    &slot.color.a,
                             &slot.darkColor.r, &slot.darkColor.g, &slot.darkColor.b};
  const float setupValues[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
  float keyed[7];
  MixColor(current, setupValues, Sample(time, keyed) ? keyed : nullptr, 7, alpha, blend);
}

void DeformTimeline::AddKey(float time, std::vector<float> offsets, const Curve& curve)
{
  // The three arrays run in parallel, and offset arrays of neighbouring keys need equal lengths,
  // because Apply indexes both with the length of the earlier one.
  m_times.push_back(time);
  m_offsets.push_back(std::move(offsets));
  m_curves.push_back(curve);
}

void DeformTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                           MixBlend blend, MixDirection) const
{
  Slot& slot = *skeleton.slots[m_slotIndex];
  if (!slot.bone.active)
    return;
  const Attachment* shown = slot.GetAttachment();
  if (!shown || !shown->HasVertices() ||
      static_cast<const VertexAttachment*>(shown)->deformAttachment != &m_attachment)
    return;

  // Offsets from the attachment's own vertices: the setup pose is all zeros.
  std::vector<float>& deform = slot.deform;
  // An empty array stands for all zeros, so there is no earlier deformation to mix from.
  if (deform.empty())
    blend = MixBlend::Setup;
  int key = KeyBefore(m_times, time);
  if (key < 0) {
    if (blend == MixBlend::Setup || (blend == MixBlend::First && alpha == 1)) {
      deform.clear();
    } else if (blend == MixBlend::First) {
      // Moving towards a setup of zeros is plain scaling: an offset of 8 at alpha 0.25 becomes 6.
      for (float& offset : deform)
        offset *= 1 - alpha;
    }
    return;
  }
  const size_t length = m_offsets[key].size();
  // Offsets of another length cannot be blended with this key, so they are dropped and mixing
  // starts from zeros.
  if (deform.size() != length)
    deform.assign(length, 0.0f);

  const std::vector<float>& from = m_offsets[key];
  float percent = 0;
  // From the last key on, `to` stays equal to `from`, which holds that key's offsets.
  const std::vector<float>* to = &from;
  if (key + 1 < static_cast<int>(m_times.size())) {
    to = &m_offsets[key + 1];
    float span = m_times[key + 1] - m_times[key];
    percent = m_curves[key].Apply(span > 0 ? std::clamp((time - m_times[key]) / span, 0.0f, 1.0f) : 1.0f);
  }
  for (size_t i = 0; i < length; ++i) {
    float target = from[i] + ((*to)[i] - from[i]) * percent;
    // With target 10, a current offset of 4 and alpha 0.5, Setup gives 5, First and Replace give
    // 7, and Add gives 9.
    switch (blend) {
    case MixBlend::Setup:
      deform[i] = target * alpha;
      break;
    case MixBlend::First:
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
