#pragma once
#include <map>
#include <string>
#include <utility>

namespace Platform::Spine {

class Animation;
class SkeletonData;

// Mix durations between pairs of animations of one skeleton data.
class AnimationStateData {
public:
  explicit AnimationStateData(const SkeletonData& data) : skeletonData(data) {}

  const SkeletonData& skeletonData;
  float defaultMix = 0;

  void SetMix(const Animation* from, const Animation* to, float duration);
  // False when either name is unknown.
  bool SetMix(const std::string& from, const std::string& to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

private:
  std::map<std::pair<const Animation*, const Animation*>, float> m_mixes;
};

} // namespace Platform::Spine
