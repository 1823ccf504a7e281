/*
 * Poses one or two bones so that they reach for the target bone's world position. Update picks the
 * solver by the number of bones; both solvers read the applied local pose, work in the frame of
 * the first bone's parent and mix the turn they find in by alpha. The result goes through
 * UpdateWorldTransform, so the target and the bones need current world transforms before Update
 * runs.
 */
#include "Platform/Spine/IkConstraint.h"

#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SpineMath.h"
#include "Platform/Spine/Timeline.h"

#include <algorithm>
#include <cmath>

namespace Platform::Spine {

namespace {

// The world frame a bone's local values live in: its parent's, or the
// skeleton's own for a root bone.
struct Frame {
  float a, b, c, d, worldX, worldY;
};

Frame ParentFrame(const Bone& bone)
{
  if (const Bone* p = bone.parent)
    return {p->a, p->b, p->c, p->d, p->worldX, p->worldY};
  const Skeleton& s = bone.skeleton;
  // a and c are the x axis in world space, b and d the y axis; a root's frame has scale and
  // position but no rotation.
  return {s.scaleX, 0, 0, s.scaleY, s.x, s.y};
}

} // namespace

// The bones are looked up by index and not owned, so the skeleton must have created them before
// its constraints.
IkConstraint::IkConstraint(const IkConstraintData& constraintData, Skeleton& skeleton)
    : data(constraintData), target(skeleton.bones[constraintData.target->index].get())
{
  for (const BoneData* bone : data.bones)
    bones.push_back(skeleton.bones[bone->index].get());
  SetToSetupPose();
}

void IkConstraint::SetToSetupPose()
{
  mix = data.mix;
  softness = data.softness;
  bendDirection = data.bendDirection;
  compress = data.compress;
  stretch = data.stretch;
}

// Chains of any other size are left as they are. The uniform setting takes part in the one-bone
// case alone.
void IkConstraint::Update()
{
  if (bones.size() == 1)
    Apply(*bones[0], target->worldX, target->worldY, compress, stretch, data.uniform, mix);
  else if (bones.size() == 2)
    Apply(*bones[0], *bones[1], target->worldX, target->worldY, bendDirection, stretch, softness, mix);
}

void IkConstraint::Apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform,
                         float alpha)
{
  // A path constraint writes the world matrix directly and clears appliedValid; the local values
  // are refreshed before they are read.
  if (!bone.appliedValid)
    bone.UpdateAppliedTransform();
  Frame p = ParentFrame(bone);
  const Skeleton& skeleton = bone.skeleton;
  // Starts as minus the bone's present angle, so adding the target's angle leaves the turn still
  // needed: a bone at 30 degrees with the target at 75 gives 45, and alpha 0.5 ends at 52.5.
  float rotationIK = -bone.ashearX - bone.arotation, tx, ty;
  switch (bone.data.transformMode) {
  case TransformMode::OnlyTranslation:
    tx = targetX - bone.worldX;
    ty = targetY - bone.worldY;
    break;
  case TransformMode::NoRotationOrReflection: {
    // The frame such a bone really lives in: the parent's without rotation.
    float s = std::abs(p.a * p.d - p.b * p.c) / (p.a * p.a + p.c * p.c);
    // Rebuilds the y axis at a right angle to the x axis. With a skeleton scale of 1 the frame's
    // determinant becomes the absolute value of the old one, so a mirrored parent counts as
    // unmirrored.
    float sa = p.a / skeleton.ScaleX(), sc = p.c / skeleton.ScaleY();
    p.b = -sc * s * skeleton.ScaleX();
    p.d = sa * s * skeleton.ScaleY();
    rotationIK += std::atan2(sc, sa) * kRadDeg;
    [[fallthrough]];
  }
  default: {
    float x = targetX - p.worldX, y = targetY - p.worldY;
    // The inverse of the parent's matrix takes the target into the parent's space; subtracting ax
    // and ay leaves the vector from the bone's origin.
    float det = p.a * p.d - p.b * p.c;
    tx = (x * p.d - y * p.b) / det - bone.ax;
    ty = (y * p.a - x * p.c) / det - bone.ay;
  }
  }
  rotationIK += std::atan2(ty, tx) * kRadDeg;
  // A negative x scale makes the bone point backwards, which a half turn makes up for.
  if (bone.ascaleX < 0)
    rotationIK += 180;
  rotationIK = WrapDegrees(rotationIK);
  float sx = bone.ascaleX, sy = bone.ascaleY;
  if (compress || stretch) {
    if (bone.data.transformMode == TransformMode::NoScale ||
        bone.data.transformMode == TransformMode::NoScaleOrReflection) {
      // In these modes the reach is compared in world units instead of the parent's.
      tx = targetX - bone.worldX;
      ty = targetY - bone.worldY;
    }
    float length = bone.data.length * sx, distance = std::sqrt(tx * tx + ty * ty);
    // The lower bound keeps the division below away from zero. A length made negative by a
    // mirrored scale also fails it and stays unscaled.
    if (length > 0.0001f && ((compress && distance < length) || (stretch && distance > length))) {
      // Length 100, distance 150 and alpha 0.5 give 1.25, half of the stretch needed.
      float s = (distance / length - 1) * alpha + 1;
      sx *= s;
      if (uniform)
        sy *= s;
    }
  }
  bone.UpdateWorldTransform(bone.ax, bone.ay, bone.arotation + rotationIK * alpha, sx, sy, bone.ashearX,
                            bone.ashearY);
}

void IkConstraint::Apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDir, bool stretch,
                         float softness, float alpha)
{
  // With no mix nothing is solved: the parent stays as placed and the child alone updates.
  if (alpha == 0) {
    child.Update();
    return;
  }
  if (!parent.appliedValid)
    parent.UpdateAppliedTransform();
  if (!child.appliedValid)
    child.UpdateAppliedTransform();
  float px = parent.ax, py = parent.ay, psx = parent.ascaleX, sx = psx, psy = parent.ascaleY, csx = child.ascaleX;
  // Mirrored bones solve unmirrored, then turn back.
  float os1, os2, s2;
  // s2 is the handedness: one negative scale makes it -1, while two cancel to 1 and leave the
  // plain half turn in os1.
  if (psx < 0) {
    psx = -psx;
    os1 = 180;
    s2 = -1;
  } else {
    os1 = 0;
    s2 = 1;
  }
  if (psy < 0) {
    psy = -psy;
    s2 = -s2;
  }
  if (csx < 0) {
    csx = -csx;
    os2 = 180;
  } else {
    os2 = 0;
  }
  float cx = child.ax, cy, cwx, cwy;
  float a = parent.a, b = parent.b, c = parent.c, d = parent.d;
  // A non-uniformly scaled parent would shear the child's offset: only the
  // part along the parent's length is kept.
  const bool uniformParent = std::abs(psx - psy) <= 0.0001f;
  if (!uniformParent) {
    // This zero is also passed on when the child is placed at the end, so its offset across the
    // parent drops out of the pose.
    cy = 0;
    cwx = a * cx + parent.worldX;
    cwy = c * cx + parent.worldY;
  } else {
    cy = child.ay;
    cwx = a * cx + b * cy + parent.worldX;
    cwy = c * cx + d * cy + parent.worldY;
  }
  Frame pp = ParentFrame(parent);
  // From here a to d hold the frame the parent lives in. Both the child's origin and the target
  // are brought into it, relative to the parent's origin.
  a = pp.a, b = pp.b, c = pp.c, d = pp.d;
  float invDet = 1 / (a * d - b * c), x = cwx - pp.worldX, y = cwy - pp.worldY;
  float dx = (x * d - y * b) * invDet - px, dy = (y * a - x * c) * invDet - py;
  float l1 = std::sqrt(dx * dx + dy * dy), l2 = child.data.length * csx, a1, a2;
  // With the child on the parent's origin there is no triangle to solve, so the parent alone turns
  // to the target and the child gets rotation 0.
  if (l1 < 0.0001f) {
    Apply(parent, targetX, targetY, false, stretch, false, alpha);
    child.UpdateWorldTransform(cx, cy, 0, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
    return;
  }
  x = targetX - pp.worldX;
  y = targetY - pp.worldY;
  float tx = (x * d - y * b) * invDet - px, ty = (y * a - x * c) * invDet - py;
  float dd = tx * tx + ty * ty;
  if (softness != 0) {
    softness *= psx * (csx + 1) / 2;
    // sd is how far the target has entered the soft zone, which begins softness short of full
    // reach. With a reach of 100 and softness 10, a target at 100 is pulled in to 97.5, and one at
    // 110 to exactly 100.
    float td = std::sqrt(dd), sd = td - l1 - l2 * psx + softness;
    if (sd > 0) {
      float p = std::min(1.0f, sd / (softness * 2)) - 1;
      p = (sd - softness * (1 - p * p)) / td;
      tx -= p * tx;
      ty -= p * ty;
      dd = tx * tx + ty * ty;
    }
  }
  if (uniformParent) {
    l2 *= psx;
    // Law of cosines for the bend at the child, 0 being straight. Lengths 3 and 4 with the target
    // at distance 5 give cosine 0, a bend of 90 degrees. The clamps keep acos in its domain when
    // the target is out of reach.
    float cosine = (dd - l1 * l1 - l2 * l2) / (2 * l1 * l2);
    if (cosine < -1) {
      cosine = -1;
    } else if (cosine > 1) {
      cosine = 1;
      if (stretch)
        sx *= (std::sqrt(dd) / (l1 + l2) - 1) * alpha + 1;
    }
    a2 = std::acos(cosine) * bendDir;
    a = l1 + l2 * cosine;
    b = l2 * std::sin(a2);
    // a and b are the child's tip in the parent's axes; the angle from tip to target is the
    // parent's turn, here about -53 degrees for a target at (5, 0) and bendDir 1.
    a1 = std::atan2(ty * a - tx * b, tx * a + ty * b);
  } else {
    // The child's tip moves on an ellipse: solve for the point at the
    // target's distance, else take the nearest or farthest reach.
    a = psx * l2;
    b = psy * l2;
    float aa = a * a, bb = b * b, ta = std::atan2(ty, tx);
    // Putting the ellipse x = l1 + a cos, y = b sin into x² + y² = dd leaves a quadratic in x with
    // coefficients c2, c1 and c.
    c = bb * l1 * l1 + aa * dd - aa * bb;
    float c1 = -2 * bb * l1, c2 = bb - aa;
    d = c1 * c1 - 4 * c2 * c;
    bool solved = false;
    if (d >= 0) {
      float q = std::sqrt(d);
      // Giving q the sign of c1 avoids subtracting nearly equal numbers; the two roots then follow
      // as q / c2 and c / q.
      if (c1 < 0)
        q = -q;
      q = -(c1 + q) / 2;
      float r0 = q / c2, r1 = c / q;
      float r = std::abs(r0) < std::abs(r1) ? r0 : r1;
      // A root longer than the target's distance would make the square root below negative, so it
      // falls through to the nearest or farthest reach.
      if (r * r <= dd) {
        y = std::sqrt(dd - r * r) * bendDir;
        a1 = ta - std::atan2(y, r);
        a2 = std::atan2(y / psy, (r - l1) / psx);
        solved = true;
      }
    }
    if (!solved) {
      // The candidates start as the child folded back (angle pi) and straight (angle 0).
      float minAngle = kPi, minX = l1 - a, minDist = minX * minX, minY = 0;
      float maxAngle = 0, maxX = l1 + a, maxDist = maxX * maxX, maxY = 0;
      // Besides those two, the distance can peak or dip where the cosine takes this value, if it
      // is a valid cosine at all.
      c = -a * l1 / (aa - bb);
      if (c >= -1 && c <= 1) {
        c = std::acos(c);
        x = a * std::cos(c) + l1;
        y = b * std::sin(c);
        d = x * x + y * y;
        if (d < minDist) {
          minAngle = c;
          minDist = d;
          minX = x;
          minY = y;
        }
        if (d > maxDist) {
          maxAngle = c;
          maxDist = d;
          maxX = x;
          maxY = y;
        }
      }
      if (dd <= (minDist + maxDist) / 2) {
        a1 = ta - std::atan2(minY * bendDir, minX);
        a2 = minAngle * bendDir;
      } else {
        a1 = ta - std::atan2(maxY * bendDir, maxX);
        a2 = maxAngle * bendDir;
      }
    }
  }
  // The angle of the child's origin off the parent's x axis: taken from the parent's turn and
  // added to the child's, so the bend stays the same.
  float os = std::atan2(cy, cx) * s2;
  float rotation = parent.arotation;
  a1 = WrapDegrees((a1 - os) * kRadDeg + os1 - rotation);
  // The parent goes first because the child's world transform builds on its matrix. Its shear is
  // written as 0, since the solved angle leaves no room for one.
  parent.UpdateWorldTransform(px, py, rotation + a1 * alpha, sx, parent.ascaleY, 0, 0);
  rotation = child.arotation;
  a2 = WrapDegrees(((a2 + os) * kRadDeg - child.ashearX) * s2 + os2 - rotation);
  child.UpdateWorldTransform(cx, cy, rotation + a2 * alpha, child.ascaleX, child.ascaleY, child.ashearX,
                             child.ashearY);
}

} // namespace Platform::Spine
