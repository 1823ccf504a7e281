#include "Platform/Spine/Bone.h"

#include "Platform/Spine/Skeleton.h"

#include <cmath>
#include <numbers>

namespace Platform::Spine {

namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
}

Bone::Bone(const BoneData& boneData, Skeleton& owner, Bone* parentBone)
    : data(boneData), skeleton(owner), parent(parentBone)
{
  SetToSetupPose();
}

void Bone::SetToSetupPose()
{
  x = data.x;
  y = data.y;
  rotation = data.rotation;
  scaleX = data.scaleX;
  scaleY = data.scaleY;
  shearX = data.shearX;
  shearY = data.shearY;
}

float Bone::WorldRotationX() const
{
  return std::atan2(c, a) / kDegrees;
}

void Bone::UpdateWorldTransform()
{
  float angleX = (rotation + shearX) * kDegrees;
  float angleY = (rotation + 90.0f + shearY) * kDegrees;
  float la = std::cos(angleX) * scaleX, lb = std::cos(angleY) * scaleY;
  float lc = std::sin(angleX) * scaleX, ld = std::sin(angleY) * scaleY;

  float sx = skeleton.scaleX, sy = skeleton.scaleY;
  if (!parent) {
    a = la * sx;
    b = lb * sx;
    c = lc * sy;
    d = ld * sy;
    worldX = x * sx + skeleton.x;
    worldY = y * sy + skeleton.y;
    return;
  }

  float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
  worldX = pa * x + pb * y + parent->worldX;
  worldY = pc * x + pd * y + parent->worldY;

  // The part of the parent's matrix this bone inherits.
  switch (data.transformMode) {
  case TransformMode::Normal:
    break;
  case TransformMode::OnlyTranslation:
    pa = sx, pb = 0, pc = 0, pd = sy;
    break;
  case TransformMode::NoRotationOrReflection:
    pa = std::sqrt(parent->a * parent->a + parent->c * parent->c);
    pd = std::sqrt(parent->b * parent->b + parent->d * parent->d);
    pb = 0, pc = 0;
    break;
  case TransformMode::NoScale:
  case TransformMode::NoScaleOrReflection: {
    float angle = std::atan2(parent->c, parent->a);
    float flip = 1.0f;
    if (data.transformMode == TransformMode::NoScale && parent->a * parent->d - parent->b * parent->c < 0)
      flip = -1.0f;
    pa = std::cos(angle), pc = std::sin(angle);
    pb = -pc * flip, pd = pa * flip;
    break;
  }
  }
  a = pa * la + pb * lc;
  b = pa * lb + pb * ld;
  c = pc * la + pd * lc;
  d = pc * lb + pd * ld;
}

} // namespace Platform::Spine
