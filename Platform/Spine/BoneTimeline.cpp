/*
 * Applies keyed rotation, translation, scale or shear to one bone's local pose. Apply pairs each
 * animated field with its setup value, samples the keys, and mixes the result in through Blend or,
 * for scale, BlendScale. World transforms are not touched, so the bone must be updated afterwards
 * for the change to show.
 */
#include "Platform/Spine/BoneTimeline.h"

#include "Platform/Spine/Skeleton.h"

#include <cmath>

namespace Platform::Spine {

namespace {

// One animated value with its setup value.
struct Channel {
  // Points into the bone itself, so writing through it changes the pose.
  float* current;
  float setup;
  bool angle;
};

// Setup ignores the current value, First and Replace move on from it, and Add puts the weighted
// difference from setup on top of it.
void Blend(const Channel& channel, float target, float alpha, MixBlend blend)
{
  float& value = *channel.current;
  switch (blend) {
  case MixBlend::Setup:
    value = channel.setup + (target - channel.setup) * alpha;
    break;
  case MixBlend::First:
  case MixBlend::Replace: {
    float change = target - value;
    // From 170 to -170 the raw change is -340; wrapped it is 20, so half alpha gives 180 rather
    // than 0.
    if (channel.angle)
      change = WrapDegrees(change);
    value += change * alpha;
    break;
  }
  case MixBlend::Add:
    value += (target - channel.setup) * alpha;
    break;
  }
}

// Zero has no sign and returns 0, which also makes a magnitude multiplied by it 0.
float Sign(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

// Scale mixes in magnitude, keeping the sign of the side it comes from, so a
// mirrored bone does not collapse through zero.
void BlendScale(const Channel& channel, float target, float alpha, MixBlend blend, MixDirection direction)
{
  float& value = *channel.current;
  const float setup = channel.setup;
  if (alpha == 1) {
    value = blend == MixBlend::Add ? value + target - setup : target;
    return;
  }
  // Mixing out keeps the sign of the starting value: from -1 towards 2 at alpha 0.5 the goal
  // becomes -2 and the result -1.5.
  if (direction == MixDirection::Out) {
    float from = blend == MixBlend::Setup ? setup : value;
    float toward = std::abs(target) * Sign(from);
    value = from + (toward - (blend == MixBlend::Add ? setup : from)) * alpha;
    return;
  }
  if (blend == MixBlend::Add) {
    float sign = Sign(target);
    value = std::abs(value) * sign + (target - std::abs(setup) * sign) * alpha;
    return;
  }
  // Mixing in takes the target's sign at once: from -1 towards 2 at alpha 0.25 the start becomes 1
  // and the result 1.25.
  float from = std::abs(blend == MixBlend::Setup ? setup : value) * Sign(target);
  value = from + (target - from) * alpha;
}

} // namespace

void BoneTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                         MixBlend blend, MixDirection direction) const
{
  Bone& bone = *skeleton.bones[m_boneIndex];
  if (!bone.active)
    return;
  const BoneData& setup = bone.data;
  Channel channels[2];
  int count = 2;
  switch (m_kind) {
  case TimelineKind::Rotate:
    channels[0] = {&bone.rotation, setup.rotation, true};
    count = 1;
    break;
  case TimelineKind::Translate:
    channels[0] = {&bone.x, setup.x, false};
    channels[1] = {&bone.y, setup.y, false};
    break;
  case TimelineKind::Scale:
    channels[0] = {&bone.scaleX, setup.scaleX, false};
    channels[1] = {&bone.scaleY, setup.scaleY, false};
    break;
  // Every remaining kind is handled as shear.
  default:
    channels[0] = {&bone.shearX, setup.shearX, false};
    channels[1] = {&bone.shearY, setup.shearY, false};
    break;
  }

  float keyed[2];
  // Before the first key there is nothing to add, so the fields are mixed with their setup values
  // alone.
  if (!Sample(time, keyed, m_kind == TimelineKind::Rotate)) {
    // Turning back to the setup rotation goes the short way.
    if (m_kind == TimelineKind::Rotate && blend == MixBlend::First)
      bone.rotation += WrapDegrees(setup.rotation - bone.rotation) * alpha;
    else
      for (int i = 0; i < count; ++i)
        MixValue(*channels[i].current, channels[i].setup, nullptr, alpha, blend);
    return;
  }
  for (int i = 0; i < count; ++i) {
    // Scale keys multiply the setup value, so setup 2 and key 1.5 give a target of 3; the other
    // kinds add to it.
    if (m_kind == TimelineKind::Scale)
      BlendScale(channels[i], channels[i].setup * keyed[i], alpha, blend, direction);
    else
      Blend(channels[i], channels[i].setup + keyed[i], alpha, blend);
  }
}

} // namespace Platform::Spine
