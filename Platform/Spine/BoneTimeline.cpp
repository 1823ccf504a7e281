#include "Platform/Spine/BoneTimeline.h"

#include "Platform/Spine/Skeleton.h"

namespace Platform::Spine {

namespace {

// One animated value with its setup value.
struct Channel {
  float* current;
  float setup;
  bool angle;
};

void Blend(const Channel& channel, float target, float alpha, MixBlend blend)
{
  float& value = *channel.current;
  switch (blend) {
  case MixBlend::Setup:
  case MixBlend::First:
    value = channel.setup + (target - channel.setup) * alpha;
    break;
  case MixBlend::Replace: {
    float change = target - value;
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

} // namespace

void BoneTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                         MixBlend blend, MixDirection) const
{
  Bone& bone = *skeleton.bones[m_boneIndex];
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
  default:
    channels[0] = {&bone.shearX, setup.shearX, false};
    channels[1] = {&bone.shearY, setup.shearY, false};
    break;
  }

  float keyed[2];
  if (!Sample(time, keyed, m_kind == TimelineKind::Rotate)) {
    if (blend == MixBlend::Setup || blend == MixBlend::First)
      for (int i = 0; i < count; ++i)
        *channels[i].current = channels[i].setup;
    return;
  }
  for (int i = 0; i < count; ++i) {
    float target = m_kind == TimelineKind::Scale ? channels[i].setup * keyed[i] : channels[i].setup + keyed[i];
    Blend(channels[i], target, alpha, blend);
  }
}

} // namespace Platform::Spine
