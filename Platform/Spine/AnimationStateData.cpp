/*
 * Stores mix durations under the ordered pair of animation pointers, so a mix set from one
 * animation to another says nothing about the way back.
 */
#include "Platform/Spine/AnimationStateData.h"

#include "Platform/Spine/SkeletonData.h"

namespace Platform::Spine {

void AnimationStateData::SetMix(const Animation* from, const Animation* to, float duration)
{
  m_mixes[{from, to}] = duration;
}

bool AnimationStateData::SetMix(const std::string& from, const std::string& to, float duration)
{
  const Animation* fromAnimation = skeletonData.FindAnimation(from);
  const Animation* toAnimation = skeletonData.FindAnimation(to);
  if (!fromAnimation || !toAnimation)
    return false;
  SetMix(fromAnimation, toAnimation, duration);
  return true;
}

float AnimationStateData::GetMix(const Animation* from, const Animation* to) const
{
  auto it = m_mixes.find({from, to});
  // A stored duration of 0 still counts as set and wins over defaultMix.
  return it == m_mixes.end() ? defaultMix : it->second;
}

} // namespace Platform::Spine
