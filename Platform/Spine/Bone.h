#pragma once
#include "Platform/Spine/BoneData.h"

#include <vector>

namespace Platform::Spine {

class Skeleton;

// A posed bone: local transform (set by animations), the applied local
// transform that constraints work on, and the world transform {a b; c d}
// plus world position.
class Bone {
public:
  Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

  const BoneData& data;
  Skeleton& skeleton;
  Bone* const parent;
  std::vector<Bone*> children;

  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  // Local transform the world transform was last computed from.
  float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
  // False once a constraint changed the world transform directly: the
  // applied values must be worked out again from it.
  bool appliedValid = false;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  // Inactive bones (skin bones while their skin is not set) are not updated.
  bool active = true;
  bool sorted = false;

  void SetToSetupPose();
  // From the local transform; needs the parent's world transform current.
  void Update() { UpdateWorldTransform(x, y, rotation, scaleX, scaleY, shearX, shearY); }
  void UpdateWorldTransform() { Update(); }
  void UpdateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY);
  // Applied values from the world transform, as if no constraint had acted.
  void UpdateAppliedTransform();

  // Degrees of the world x and y axes.
  float WorldRotationX() const;
  float WorldRotationY() const;
  float WorldScaleX() const;
  float WorldScaleY() const;
  void WorldToLocal(float worldX, float worldY, float& localX, float& localY) const;
  void LocalToWorld(float localX, float localY, float& worldX, float& worldY) const;
};

} // namespace Platform::Spine
