#pragma once
#include "Platform/Spine/ConstraintData.h"

#include <vector>

namespace Platform::Spine {

class Bone;
class Skeleton;

// Posed transform constraint: mixes start at the setup and are keyed by
// transform constraint timelines.
class TransformConstraint {
public:
  TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton);

  const TransformConstraintData& data;
  std::vector<Bone*> bones;
  Bone* target;
  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
  bool active = false;

  void SetToSetupPose();
  void Update();

private:
  void ApplyWorld(bool relative);
  void ApplyLocal(bool relative);
};

} // namespace Platform::Spine
