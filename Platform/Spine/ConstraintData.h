#pragma once
#include "Platform/Spine/BoneData.h"

#include <string>
#include <vector>

namespace Platform::Spine {

enum class ConstraintKind { Ik, Transform, Path };

// What every constraint's setup has: its place in the update order and
// whether it only acts while a skin that holds it is set.
struct ConstraintData {
  explicit ConstraintData(ConstraintKind constraintKind) : kind(constraintKind) {}
  ConstraintKind kind;
  std::string name;
  int index = 0;  // among the constraints of its kind
  int order = 0;
  bool skinRequired = false;
  std::vector<const BoneData*> bones;
};

// Turns one bone, or a parent and child, so the chain reaches the target.
struct IkConstraintData : ConstraintData {
  IkConstraintData() : ConstraintData(ConstraintKind::Ik) {}
  const BoneData* target = nullptr;
  int bendDirection = 1;
  bool compress = false, stretch = false, uniform = false;
  float mix = 1, softness = 0;
};

// Moves bones towards the target bone's transform plus offsets.
struct TransformConstraintData : ConstraintData {
  TransformConstraintData() : ConstraintData(ConstraintKind::Transform) {}
  const BoneData* target = nullptr;
  float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
  float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
  bool relative = false, local = false;
};

enum class PositionMode { Fixed, Percent };
enum class SpacingMode { Length, Fixed, Percent };
enum class RotateMode { Tangent, Chain, ChainScale };

// Places bones along the path attachment a slot shows.
struct PathConstraintData : ConstraintData {
  PathConstraintData() : ConstraintData(ConstraintKind::Path) {}
  const SlotData* target = nullptr;
  PositionMode positionMode = PositionMode::Percent;
  SpacingMode spacingMode = SpacingMode::Length;
  RotateMode rotateMode = RotateMode::Tangent;
  float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
};

} // namespace Platform::Spine
