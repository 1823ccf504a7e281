#pragma once
#include "Platform/Spine/ConstraintData.h"

#include <vector>

namespace Platform::Spine {

class Bone;
class PathAttachment;
class Skeleton;
class Slot;

// Posed path constraint: position, spacing and mixes start at the setup and
// are keyed by path constraint timelines.
class PathConstraint {
public:
  PathConstraint(const PathConstraintData& data, Skeleton& skeleton);

  const PathConstraintData& data;
  std::vector<Bone*> bones;
  Slot* target;
  float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
  bool active = false;

  void SetToSetupPose();
  void Update();

private:
  // World x, y and direction (radians) of each spaced point along the path.
  void ComputeWorldPositions(const PathAttachment& path, int spacesCount, bool tangents, bool percentPosition,
                             bool percentSpacing);

  std::vector<float> m_spaces, m_lengths, m_positions, m_world, m_curves;
};

} // namespace Platform::Spine
