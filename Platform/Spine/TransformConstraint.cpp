/*
 * Makes a list of bones follow a target bone in rotation, position, scale and shear, each weighted
 * by its own mix. Update chooses between two paths: ApplyWorld edits the world matrices in place
 * and marks the local values stale, while ApplyLocal blends local values and rebuilds the matrices
 * from them. In both, absolute mode moves a bone towards the target's values and relative mode
 * adds the target's values on top. The target's own transform has to be current before Update
 * runs.
 */
#include "Platform/Spine/TransformConstraint.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SpineMath.h"
#include "Platform/Spine/Timeline.h"

#include <cmath>

namespace Platform::Spine {

namespace {

// Turns a bone's world matrix by `radians`.
void RotateWorld(Bone& bone, float radians)
{
  float cosine = std::cos(radians), sine = std::sin(radians);
  // All four values are copied first because each result needs two old ones; writing bone.a early
  // would spoil bone.c.
  float a = bone.a, b = bone.b, c = bone.c, d = bone.d;
  bone.a = cosine * a - sine * c;
  bone.b = cosine * b - sine * d;
  bone.c = sine * a + cosine * c;
  bone.d = sine * b + cosine * d;
}

} // namespace

TransformConstraint::TransformConstraint(const TransformConstraintData& constraintData, Skeleton& skeleton)
    : data(constraintData), target(skeleton.bones[constraintData.target->index].get())
{
  // The skeleton owns the bones and these are plain pointers, so its bone list must be filled
  // before this runs and must outlive the constraint.
  for (const BoneData* bone : data.bones)
    bones.push_back(skeleton.bones[bone->index].get());
  SetToSetupPose();
}

void TransformConstraint::SetToSetupPose()
{
  rotateMix = data.rotateMix;
  translateMix = data.translateMix;
  scaleMix = data.scaleMix;
  shearMix = data.shearMix;
}

void TransformConstraint::Update()
{
  if (data.local) {
    ApplyLocal(data.relative);
  } else {
    ApplyWorld(data.relative);
  }
}

void TransformConstraint::ApplyWorld(bool relative)
{
  const float ta = target->a, tb = target->b, tc = target->c, td = target->d;
  // A mirrored target turns the offsets the other way.
  const float degRad = ta * td - tb * tc > 0 ? kDegRad : -kDegRad;
  const float offsetRotation = data.offsetRotation * degRad, offsetShearY = data.offsetShearY * degRad;
  // The length of a matrix column is the scale along that axis: a = 3 and c = 4 give 5.
  const float targetScaleX = std::sqrt(ta * ta + tc * tc), targetScaleY = std::sqrt(tb * tb + td * td);
  // Absolute: towards the target's world values; relative: adding them.
  for (Bone* bone : bones) {
    bool modified = false;
    if (rotateMix != 0) {
      float r = std::atan2(tc, ta) + offsetRotation;
      if (!relative)
        r -= std::atan2(bone->c, bone->a);
      // With the target at 170 degrees and the bone at -170, the difference of 340 wraps to -20,
      // so a mix of 0.5 turns the bone by -10.
      RotateWorld(*bone, WrapRadians(r) * rotateMix);
      modified = true;
    }
    if (translateMix != 0) {
      float x, y;
      target->LocalToWorld(data.offsetX, data.offsetY, x, y);
      // For a bone at 10, a target point at 30 and a mix of 0.5, absolute ends at 20 and relative
      // at 25.
      bone->worldX += (relative ? x : x - bone->worldX) * translateMix;
      bone->worldY += (relative ? y : y - bone->worldY) * translateMix;
      modified = true;
    }
    if (scaleMix > 0) {
      // Returns a factor for the column, not a new length. With length 2, target scale 4, no
      // offset and a mix of 0.5, absolute gives 1.5 (length 3) and relative gives 2.5.
      auto scale = [&](float s, float targetScale, float offset) {
        if (relative)
          return (targetScale - 1 + offset) * scaleMix + 1;
        return s > 0.00001f ? (s + (targetScale - s + offset) * scaleMix) / s : s;
      };
      float s = scale(std::sqrt(bone->a * bone->a + bone->c * bone->c), targetScaleX, data.offsetScaleX);
      bone->a *= s;
      bone->c *= s;
      s = scale(std::sqrt(bone->b * bone->b + bone->d * bone->d), targetScaleY, data.offsetScaleY);
      bone->b *= s;
      bone->d *= s;
      modified = true;
    }
    if (shearMix > 0) {
      // Read after the rotation and scale steps, so shear works on their results.
      float b = bone->b, d = bone->d;
      float by = std::atan2(d, b);
      // The angle between the target's two axes. It is 90 degrees without shear, so relative mode
      // takes off a quarter turn: 100 degrees leave a shear of 10.
      float r = std::atan2(td, tb) - std::atan2(tc, ta);
      if (relative)
        r = WrapRadians(r) - kPi / 2;
      else
        r = WrapRadians(r - (by - std::atan2(bone->c, bone->a)));
      r = by + (r + offsetShearY) * shearMix;
      // Keeping the column's length means shear changes only its direction, not the scale.
      float s = std::sqrt(b * b + d * d);
      bone->b = std::cos(r) * s;
      bone->d = std::sin(r) * s;
      modified = true;
    }
    // The matrix no longer matches the bone's local values; ApplyLocal checks this flag and
    // recomputes them before reading.
    if (modified)
      bone->appliedValid = false;
  }
}

void TransformConstraint::ApplyLocal(bool relative)
{
  if (!target->appliedValid)
    target->UpdateAppliedTransform();
  const Bone& t = *target;
  for (Bone* bone : bones) {
    if (!bone->appliedValid)
      bone->UpdateAppliedTransform();
    // Absolute: towards the target's local values; relative: adding them.
    float rotation = bone->arotation;
    if (rotateMix != 0)
      rotation += (relative ? t.arotation + data.offsetRotation
                            : WrapDegrees(t.arotation - rotation + data.offsetRotation)) * rotateMix;
    float x = bone->ax, y = bone->ay;
    if (translateMix != 0) {
      x += (relative ? t.ax : t.ax - x) * translateMix + data.offsetX * translateMix;
      y += (relative ? t.ay : t.ay - y) * translateMix + data.offsetY * translateMix;
    }
    float scaleX = bone->ascaleX, scaleY = bone->ascaleY;
    if (scaleMix != 0) {
      // With a bone scale of 2, a target scale of 1.5, no offset and a mix of 0.5, relative
      // multiplies by 1.25 to reach 2.5, while absolute moves to 1.75.
      if (relative) {
        scaleX *= (t.ascaleX - 1 + data.offsetScaleX) * scaleMix + 1;
        scaleY *= (t.ascaleY - 1 + data.offsetScaleY) * scaleMix + 1;
      } else {
        scaleX += (t.ascaleX - scaleX + data.offsetScaleX) * scaleMix;
        scaleY += (t.ascaleY - scaleY + data.offsetScaleY) * scaleMix;
      }
    }
    float shearY = bone->ashearY;
    if (shearMix != 0)
      shearY += (relative ? t.ashearY + data.offsetShearY : WrapDegrees(t.ashearY - shearY + data.offsetShearY)) *
                shearMix;
    // The x shear passes through unchanged, as no mix covers it.
    bone->UpdateWorldTransform(x, y, rotation, scaleX, scaleY, bone->ashearX, shearY);
  }
}

} // namespace Platform::Spine
