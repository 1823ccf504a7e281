#pragma once
#include "Platform/Spine/ConstraintData.h"

#include <vector>

namespace Platform::Spine {

class Bone;
class Skeleton;

// Posed IK constraint: its values start at the setup and are keyed by IK
// timelines.
class IkConstraint {
public:
  IkConstraint(const IkConstraintData& data, Skeleton& skeleton);

  const IkConstraintData& data;
  std::vector<Bone*> bones;
  Bone* target;
  int bendDirection = 1;
  bool compress = false, stretch = false;
  float mix = 1, softness = 0;
  bool active = false;

  void SetToSetupPose();
  void Update();

  // Turns one bone towards a world position; compress and stretch scale it
  // along its length to reach.
  static void Apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                    float alpha);
  // Turns a parent and child so the child's tip reaches the position,
  // bending the way bendDirection says; softness slows the last straightening.
  static void Apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                    float softness, float alpha);
};

} // namespace Platform::Spine
