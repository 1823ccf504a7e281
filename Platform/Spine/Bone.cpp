/*
 * Converts between a bone's local pose and its world matrix, in which (a, c) is the bone's x axis
 * and (b, d) its y axis. UpdateWorldTransform goes from local to world and records its inputs as
 * the applied values; UpdateAppliedTransform goes back from the world matrix to applied values.
 * Both read the parent's world transform without updating it, so parents must be computed before
 * their children.
 */
#include "Platform/Spine/Bone.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SpineMath.h"

#include <cmath>

namespace Platform::Spine {

// The parent keeps a raw pointer to this bone, so the bone must stay at the same address while the
// parent's list is used. Only the local pose is set here; the world transform still needs an
// update.
Bone::Bone(const BoneData& boneData, Skeleton& owner, Bone* parentBone)
    : data(boneData), skeleton(owner), parent(parentBone)
{
  if (parent)
    parent->children.push_back(this);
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

float Bone::WorldRotationX() const { return std::atan2(c, a) * kRadDeg; }
float Bone::WorldRotationY() const { return std::atan2(d, b) * kRadDeg; }
// Axis lengths are never negative, so a mirrored bone cannot be told from these scales.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

// Applies the inverse of the 2x2 matrix after removing the position; the determinant must not be
// zero.
void Bone::WorldToLocal(float inX, float inY, float& outX, float& outY) const
{
  float invDet = 1 / (a * d - b * c);
  float dx = inX - worldX, dy = inY - worldY;
  outX = dx * d * invDet - dy * b * invDet;
  outY = dy * a * invDet - dx * c * invDet;
}

void Bone::LocalToWorld(float inX, float inY, float& outX, float& outY) const
{
  outX = inX * a + inY * b + worldX;
  outY = inX * c + inY * d + worldY;
}

void Bone::UpdateWorldTransform(float lx, float ly, float lrotation, float lscaleX, float lscaleY, float lshearX,
                                float lshearY)
{
  // The animated pose in x, y, rotation and so on stays untouched, so a constraint can pass
  // adjusted values without losing it.
  ax = lx, ay = ly, arotation = lrotation, ascaleX = lscaleX, ascaleY = lscaleY, ashearX = lshearX,
  ashearY = lshearY;
  appliedValid = true;

  const float sx = skeleton.ScaleX(), sy = skeleton.ScaleY();
  // The y axis is a quarter turn ahead of x: with no rotation or shear, b is 0 and d is the y
  // scale.
  const float rotationX = lrotation + lshearX, rotationY = lrotation + 90 + lshearY;
  if (!parent) {
    a = CosDeg(rotationX) * lscaleX * sx;
    b = CosDeg(rotationY) * lscaleY * sx;
    c = SinDeg(rotationX) * lscaleX * sy;
    d = SinDeg(rotationY) * lscaleY * sy;
    worldX = lx * sx + skeleton.x;
    worldY = ly * sy + skeleton.y;
    return;
  }

  float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
  // The position takes the parent's full matrix in every mode; the modes below change only how the
  // axes are inherited.
  worldX = pa * lx + pb * ly + parent->worldX;
  worldY = pc * lx + pd * ly + parent->worldY;

  switch (data.transformMode) {
  case TransformMode::Normal: {
    float la = CosDeg(rotationX) * lscaleX, lb = CosDeg(rotationY) * lscaleY;
    float lc = SinDeg(rotationX) * lscaleX, ld = SinDeg(rotationY) * lscaleY;
    a = pa * la + pb * lc;
    b = pa * lb + pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
    return;  // the skeleton's scale is already in the parent's
  }
  case TransformMode::OnlyTranslation:
    a = CosDeg(rotationX) * lscaleX;
    b = CosDeg(rotationY) * lscaleY;
    c = SinDeg(rotationX) * lscaleX;
    d = SinDeg(rotationY) * lscaleY;
    break;
  case TransformMode::NoRotationOrReflection: {
    // Keep the parent's scale along its own x axis and the area it gives,
    // without its rotation or a mirror.
    float s = pa * pa + pc * pc, parentRotation;
    if (s > 0.0001f) {
      // The area divided by the squared x length is the ratio of y to x scale: an unrotated parent
      // scaled 2 by 3 gives 6 / 4 = 1.5, and pd becomes 2 * 1.5 = 3.
      s = std::abs(pa * pd - pb * pc) / s;
      pa /= sx;
      pc /= sy;
      pb = pc * s;
      pd = pa * s;
      parentRotation = std::atan2(pc, pa) * kRadDeg;
    } else {
      pa = 0;
      pc = 0;
      parentRotation = 90 - std::atan2(pd, pb) * kRadDeg;
    }
    float rx = lrotation + lshearX - parentRotation;
    float ry = lrotation + lshearY - parentRotation + 90;
    float la = CosDeg(rx) * lscaleX, lb = CosDeg(ry) * lscaleY;
    float lc = SinDeg(rx) * lscaleX, ld = SinDeg(ry) * lscaleY;
    // The parent's y axis was rebuilt as (-pb, pd), perpendicular to its x axis, hence the minus
    // signs. A parent turned by 90 degrees gives pa 0, pc 1, pb 1, pd 0 and rx -90, so an
    // unrotated child gets a = 1 and c = 0.
    a = pa * la - pb * lc;
    b = pa * lb - pb * ld;
    c = pc * la + pd * lc;
    d = pc * lb + pd * ld;
    break;
  }
  case TransformMode::NoScale:
  case TransformMode::NoScaleOrReflection: {
    // The bone's own direction as the parent turns it, at unit length.
    float cosine = CosDeg(lrotation), sine = SinDeg(lrotation);
    float za = (pa * cosine + pb * sine) / sx;
    float zc = (pc * cosine + pd * sine) / sy;
    float s = std::sqrt(za * za + zc * zc);
    if (s > 0.00001f)
      s = 1 / s;
    za *= s;
    zc *= s;
    // Now 1, unless the axis was too short to normalise; the y axis built from it then stays
    // equally short.
    s = std::sqrt(za * za + zc * zc);
    // A negative determinant may come from the skeleton's own mirroring, so the y axis is flipped
    // only when the parent's sign differs from what the skeleton's scale explains.
    if (data.transformMode == TransformMode::NoScale && (pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0)))
      s = -s;
    float r = kPi / 2 + std::atan2(zc, za);
    float zb = std::cos(r) * s, zd = std::sin(r) * s;
    // The local rotation is already in za and zc, so only shear and scale remain to be applied.
    float la = CosDeg(lshearX) * lscaleX, lb = CosDeg(90 + lshearY) * lscaleY;
    float lc = SinDeg(lshearX) * lscaleX, ld = SinDeg(90 + lshearY) * lscaleY;
    a = za * la + zb * lc;
    b = za * lb + zb * ld;
    c = zc * la + zd * lc;
    d = zc * lb + zd * ld;
    break;
  }
  }
  // These modes built the axes without the skeleton's scale or divided it out, so it is applied
  // once here. Normal returns earlier to avoid applying it twice.
  a *= sx;
  b *= sx;
  c *= sy;
  d *= sy;
}

void Bone::UpdateAppliedTransform()
{
  appliedValid = true;
  if (!parent) {
    ax = worldX;
    ay = worldY;
    arotation = std::atan2(c, a) * kRadDeg;
    ascaleX = std::sqrt(a * a + c * c);
    ascaleY = std::sqrt(b * b + d * d);
    ashearX = 0;
    ashearY = std::atan2(a * b + c * d, a * d - b * c) * kRadDeg;
    return;
  }
  float pa = parent->a, pb = parent->b, pc = parent->c, pd = parent->d;
  float invDet = 1 / (pa * pd - pb * pc);
  float dx = worldX - parent->worldX, dy = worldY - parent->worldY;
  ax = dx * pd * invDet - dy * pb * invDet;
  ay = dy * pa * invDet - dx * pc * invDet;
  // This bone's matrix in the parent's frame.
  float ia = invDet * pd, id = invDet * pa, ib = invDet * pb, ic = invDet * pc;
  float ra = ia * a - ib * c, rb = ia * b - ib * d, rc = id * c - ic * a, rd = id * d - ic * b;
  // A matrix cannot tell x shear from rotation, so the x axis direction goes wholly into the
  // rotation, and the applied values may differ from those that were first set.
  ashearX = 0;
  ascaleX = std::sqrt(ra * ra + rc * rc);
  // With the x axis collapsed, dividing by its length is impossible, so the rotation is taken from
  // the y axis instead.
  if (ascaleX > 0.0001f) {
    float det = ra * rd - rb * rc;
    ascaleY = det / ascaleX;
    ashearY = std::atan2(ra * rb + rc * rd, det) * kRadDeg;
    arotation = std::atan2(rc, ra) * kRadDeg;
  } else {
    ascaleX = 0;
    ascaleY = std::sqrt(rb * rb + rd * rd);
    ashearY = 0;
    arotation = 90 - std::atan2(rd, rb) * kRadDeg;
  }
}

} // namespace Platform::Spine
