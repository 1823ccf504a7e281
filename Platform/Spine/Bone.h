#pragma once
#include "Platform/Spine/BoneData.h"

namespace Platform::Spine {

class Skeleton;

// A posed bone: local transform (set by animations) and world transform
// {a b; c d} plus world position.
class Bone {
public:
  Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

  const BoneData& data;
  Skeleton& skeleton;
  Bone* const parent;

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void SetToSetupPose();
  // Needs the parent's world transform to be current.
  void UpdateWorldTransform();
  // Degrees of the world x axis.
  float WorldRotationX() const;
};

} // namespace Platform::Spine
