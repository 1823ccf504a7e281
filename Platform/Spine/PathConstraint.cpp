/*
 * Lays a chain of bones along the path attachment that the target slot shows. Update turns bone
 * lengths and spacing into gaps in m_spaces, ComputeWorldPositions turns those into x, y,
 * direction triples in m_positions, and Update then moves, scales and turns the bones' world
 * matrices to fit. The vectors are scratch buffers kept between calls to reuse their memory. The
 * bones that carry the path and the constrained bones need current world transforms first.
 */
#include "Platform/Spine/PathConstraint.h"

#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SpineMath.h"

#include <cmath>

namespace Platform::Spine {

namespace {

// Bone lengths and curve parameters below this count as zero.
constexpr float kEpsilon = 0.00001f;

// Before the start of an open path: along the line of its first handle.
void AddBeforePosition(float p, const float* temp, float* out)
{
  // p is negative here, so the point moves back from the start: with the handle to the right of
  // (0, 0), p = -5 gives (-5, 0).
  float x1 = temp[0], y1 = temp[1], dx = temp[2] - x1, dy = temp[3] - y1, r = std::atan2(dy, dx);
  out[0] = x1 + p * std::cos(r);
  out[1] = y1 + p * std::sin(r);
  out[2] = r;
}

// Past the end of an open path: along the line of its last handle.
void AddAfterPosition(float p, const float* temp, float* out)
{
  // temp holds the last handle and then the end point; p is the distance past that end.
  float x1 = temp[2], y1 = temp[3], dx = x1 - temp[0], dy = y1 - temp[1], r = std::atan2(dy, dx);
  out[0] = x1 + p * std::cos(r);
  out[1] = y1 + p * std::sin(r);
  out[2] = r;
}

// Point at parameter p of one cubic curve (x1 y1, handles, x2 y2), with its
// tangent direction when asked.
void AddCurvePosition(float p, const float* curve, float* out, bool tangents)
{
  const float x1 = curve[0], y1 = curve[1], cx1 = curve[2], cy1 = curve[3], cx2 = curve[4], cy2 = curve[5],
              x2 = curve[6], y2 = curve[7];
  // At the start the direction comes from the first handle and is written even when tangents is
  // false. A NaN parameter lands here too.
  if (p < kEpsilon || std::isnan(p)) {
    out[0] = x1;
    out[1] = y1;
    out[2] = std::atan2(cy1 - y1, cx1 - x1);
    return;
  }
  float tt = p * p, ttt = tt * p, u = 1 - p, uu = u * u, uuu = uu * u;
  // The weights of the cubic's four points: at p = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  float ut = u * p, ut3 = ut * 3, uut3 = u * ut3, utt3 = ut3 * p;
  float x = x1 * uuu + cx1 * uut3 + cx2 * utt3 + x2 * ttt, y = y1 * uuu + cy1 * uut3 + cy2 * utt3 + y2 * ttt;
  out[0] = x;
  out[1] = y;
  if (tangents) {
    // So close to the start the two points compared below nearly coincide, so the handle gives the
    // steadier direction.
    if (p < 0.001f)
      out[2] = std::atan2(cy1 - y1, cx1 - x1);
    else
      out[2] = std::atan2(y - (y1 * uu + cy1 * ut * 2 + cy2 * tt), x - (x1 * uu + cx1 * ut * 2 + cx2 * tt));
  }
}

// A position on a closed path of that length, wrapped into it.
float WrapAround(float p, float length)
{
  // fmod keeps the sign of p, so negative results are moved up by one length: on a path of 100,
  // 250 becomes 50 and -30 becomes 70.
  p = std::fmod(p, length);
  return p < 0 ? p + length : p;
}

// Index of the span holding p in ascending cumulative lengths, with p
// turned into the fraction of that span.
int FindSpan(const float* lengths, int count, float& p)
{
  // With lengths 10 and 30, p = 15 gives index 1 and fraction 0.25. A p beyond the last length
  // stays in the last span with a fraction above 1, and an empty span gives 0. count must be at
  // least 1.
  int i = 0;
  while (i < count - 1 && p > lengths[i])
    ++i;
  float start = i == 0 ? 0 : lengths[i - 1], span = lengths[i] - start;
  p = span > 0 ? (p - start) / span : 0;
  return i;
}

// Cumulative lengths of `steps` equal parameter steps along a cubic curve,
// by forward differences.
float CurveLength(const float* curve, int steps, float* cumulative)
{
  const float x1 = curve[0], y1 = curve[1], cx1 = curve[2], cy1 = curve[3], cx2 = curve[4], cy2 = curve[5],
              x2 = curve[6], y2 = curve[7];
  // A cubic has a constant third difference, so after this setup each chord costs a few additions.
  // dfx, dfy start as the first chord, and the sum of chords slightly undercuts a bent curve's
  // true length. cumulative, when given, needs room for `steps` values.
  const float h = 1.0f / steps, h2 = h * h, h3 = h2 * h;
  float tmpx = (x1 - cx1 * 2 + cx2) * 3 * h2, tmpy = (y1 - cy1 * 2 + cy2) * 3 * h2;
  float dddfx = ((cx1 - cx2) * 3 - x1 + x2) * 6 * h3, dddfy = ((cy1 - cy2) * 3 - y1 + y2) * 6 * h3;
  float ddfx = tmpx * 2 + dddfx, ddfy = tmpy * 2 + dddfy;
  float dfx = (cx1 - x1) * 3 * h + tmpx + dddfx / 6, dfy = (cy1 - y1) * 3 * h + tmpy + dddfy / 6;
  float length = 0;
  for (int i = 0; i < steps; ++i) {
    length += std::sqrt(dfx * dfx + dfy * dfy);
    if (cumulative)
      cumulative[i] = length;
    dfx += ddfx;
    dfy += ddfy;
    ddfx += dddfx;
    ddfy += dddfy;
  }
  return length;
}

} // namespace

// Targets a slot, not a bone, so the skeleton's slots must exist as well as its bones.
PathConstraint::PathConstraint(const PathConstraintData& constraintData, Skeleton& skeleton)
    : data(constraintData), target(skeleton.slots[constraintData.target->index].get())
{
  for (const BoneData* bone : data.bones)
    bones.push_back(skeleton.bones[bone->index].get());
  SetToSetupPose();
}

void PathConstraint::SetToSetupPose()
{
  position = data.position;
  spacing = data.spacing;
  rotateMix = data.rotateMix;
  translateMix = data.translateMix;
}

void PathConstraint::Update()
{
  const Attachment* attachment = target->GetAttachment();
  // Without a path in the slot, or with both mixes at zero or below, the bones keep their pose.
  if (!attachment || attachment->Type() != AttachmentType::Path)
    return;
  const bool translate = translateMix > 0, rotate = rotateMix > 0;
  if (!translate && !rotate)
    return;

  const bool percentSpacing = data.spacingMode == SpacingMode::Percent;
  const bool tangents = data.rotateMode == RotateMode::Tangent, scale = data.rotateMode == RotateMode::ChainScale;
  const int boneCount = static_cast<int>(bones.size());
  // Tangent mode needs one point per bone; the other modes need one more for the last bone to aim
  // at. The first space stays 0, so the first point lies at position itself.
  const int spacesCount = tangents ? boneCount : boneCount + 1;
  m_spaces.assign(spacesCount, 0.0f);
  m_lengths.assign(scale ? boneCount : 0, 0.0f);
  if (scale || !percentSpacing) {
    // Spaces between bones follow their lengths as they are now.
    const bool lengthSpacing = data.spacingMode == SpacingMode::Length;
    // i advances inside the body: the bone is read at i, and the gap that follows it is stored at
    // i + 1.
    for (int i = 0; i < spacesCount - 1;) {
      const Bone& bone = *bones[i];
      float setupLength = bone.data.length;
      // A bone without length gets no gap, so two points coincide; its direction then has to come
      // from the curve's tangent.
      if (setupLength < kEpsilon) {
        if (scale)
          m_lengths[i] = 0;
        m_spaces[++i] = 0;
        continue;
      }
      float x = setupLength * bone.a, y = setupLength * bone.c, length = std::sqrt(x * x + y * y);
      if (scale)
        m_lengths[i] = length;
      // Spacing scales with the bone: setup length 100, world length 50 and spacing 10 in Length
      // mode give (100 + 10) * 50 / 100 = 55.
      if (percentSpacing)
        m_spaces[++i] = spacing;
      else
        m_spaces[++i] = (lengthSpacing ? setupLength + spacing : spacing) * length / setupLength;
    }
  } else {
    // These are fractions of the path, multiplied by its length in ComputeWorldPositions.
    for (int i = 1; i < spacesCount; ++i)
      m_spaces[i] = spacing;
  }

  ComputeWorldPositions(static_cast<const PathAttachment&>(*attachment), spacesCount, tangents,
                        data.positionMode == PositionMode::Percent, percentSpacing);
  const float* positions = m_positions.data();
  float boneX = positions[0], boneY = positions[1], offsetRotation = data.offsetRotation;
  bool tip;
  if (offsetRotation == 0) {
    tip = data.rotateMode == RotateMode::Chain;
  } else {
    tip = false;
    const Bone& p = target->bone;
    // Degrees become radians, with the sign turned when the slot's bone is mirrored, since
    // rotation then runs the other way.
    offsetRotation *= p.a * p.d - p.b * p.c > 0 ? kDegRad : -kDegRad;
  }
  // p points at the triple after bone i's own: p - 1 is the direction at the bone's point, p + 2
  // the direction at the next.
  for (int i = 0, p = 3; i < boneCount; ++i, p += 3) {
    Bone& bone = *bones[i];
    bone.worldX += (boneX - bone.worldX) * translateMix;
    bone.worldY += (boneY - bone.worldY) * translateMix;
    float x = positions[p], y = positions[p + 1], dx = x - boneX, dy = y - boneY;
    if (scale) {
      float length = m_lengths[i];
      if (length != 0) { // tiny lengths still stretch; only zero is skipped
        // The scale is mixed by rotateMix and touches just the x axis: a bone of length 50 over a
        // gap of 75 grows by 1.5 at full mix.
        float s = (std::sqrt(dx * dx + dy * dy) / length - 1) * rotateMix + 1;
        bone.a *= s;
        bone.c *= s;
      }
    }
    boneX = x;
    boneY = y;
    if (rotate) {
      float a = bone.a, b = bone.b, c = bone.c, d = bone.d, r;
      if (tangents)
        r = positions[p - 1];
      else if (m_spaces[i + 1] == 0)
        r = positions[p + 2];
      else
        r = std::atan2(dy, dx);
      r -= std::atan2(c, a);
      if (tip) {
        // The next bone starts where this one's tip lands.
        float cosine = std::cos(r), sine = std::sin(r), length = bone.data.length;
        // At full mix this cancels the path point and leaves the tip; at mix 0 the next bone
        // starts on the path.
        boneX += (length * (cosine * a - sine * c) - dx) * rotateMix;
        boneY += (length * (sine * a + cosine * c) - dy) * rotateMix;
      } else {
        r += offsetRotation;
      }
      r = WrapRadians(r) * rotateMix;
      float cosine = std::cos(r), sine = std::sin(r);
      bone.a = cosine * a - sine * c;
      bone.b = cosine * b - sine * d;
      bone.c = sine * a + cosine * c;
      bone.d = sine * b + cosine * d;
    }
    // The matrix was changed without the local values, so whoever reads those must recompute them
    // first.
    bone.appliedValid = false;
  }
}

void PathConstraint::ComputeWorldPositions(const PathAttachment& path, int spacesCount, bool tangents,
                                           bool percentPosition, bool percentSpacing)
{
  const Slot& slot = *target;
  float pathPosition = position;
  float* spaces = m_spaces.data();
  // The two extra floats cover Update's read of a point after the last bone in tangent mode, where
  // the values go unused. An early return below leaves zeros in the positions.
  m_positions.assign(spacesCount * 3 + 2, 0.0f);
  float* out = m_positions.data();
  const bool closed = path.closed;
  int verticesLength = path.worldVerticesLength, curveCount = verticesLength / 6;

  if (!path.constantSpeed) {
    // Curve lengths come from the file; positions are even in parameter
    // within each curve.
    const std::vector<float>& lengths = path.lengths;
    // Makes curveCount the index of the last curve. Each knot has six floats: handle in, point,
    // handle out. Three knots make two curves when open (index 1) and three when closed (index 2).
    curveCount -= closed ? 1 : 2;
    if (curveCount < 0 || curveCount >= static_cast<int>(lengths.size()))
      return;
    float pathLength = lengths[curveCount];
    if (percentPosition)
      pathPosition *= pathLength;
    if (percentSpacing)
      for (int i = 1; i < spacesCount; ++i)
        spaces[i] *= pathLength;
    float world[8];
    for (int i = 0, o = 0; i < spacesCount; ++i, o += 3) {
      float space = spaces[i];
      pathPosition += space;
      float p = pathPosition;
      if (closed) {
        p = WrapAround(p, pathLength);
      } else if (p < 0) {
        path.ComputeWorldVertices(slot, 2, 4, world, 0, 2);
        AddBeforePosition(p, world, out + o);
        continue;
      } else if (p > pathLength) {
        path.ComputeWorldVertices(slot, verticesLength - 6, 4, world, 0, 2);
        AddAfterPosition(p - pathLength, world, out + o);
        continue;
      }
      int curve = FindSpan(lengths.data(), curveCount + 1, p);
      // The closing curve takes the last knot's point and outgoing handle from the end of the
      // vertices, then the first knot's incoming handle and point from their start.
      if (closed && curve == curveCount) {
        path.ComputeWorldVertices(slot, verticesLength - 4, 4, world, 0, 2);
        path.ComputeWorldVertices(slot, 0, 4, world, 4, 2);
      } else {
        path.ComputeWorldVertices(slot, curve * 6 + 2, 8, world, 0, 2);
      }
      AddCurvePosition(p, world, out + o, tangents || (i > 0 && space == 0));
    }
    return;
  }

  // Constant speed: measure the curves in world space.
  if (closed) {
    // Moves the first incoming handle to the end and repeats the first point after it, so each
    // curve is eight floats in a row, six after the one before.
    verticesLength += 2;
    m_world.assign(verticesLength, 0.0f);
    path.ComputeWorldVertices(slot, 2, verticesLength - 4, m_world.data(), 0, 2);
    path.ComputeWorldVertices(slot, 0, 2, m_world.data(), verticesLength - 4, 2);
    m_world[verticesLength - 2] = m_world[0];
    m_world[verticesLength - 1] = m_world[1];
  } else {
    curveCount--;
    // The outer handles of the first and last knot shape no curve and are dropped; one curve needs
    // eight floats.
    verticesLength -= 4;
    if (verticesLength < 8)
      return;
    m_world.assign(verticesLength, 0.0f);
    path.ComputeWorldVertices(slot, 2, verticesLength, m_world.data(), 0, 2);
  }
  const float* world = m_world.data();
  m_curves.assign(curveCount, 0.0f);
  float pathLength = 0;
  for (int i = 0, w = 0; i < curveCount; ++i, w += 6) {
    // Four chords per curve are enough to find the curve; the position within it is measured more
    // finely below.
    pathLength += CurveLength(world + w, 4, nullptr);
    m_curves[i] = pathLength;
  }
  // A fixed position is in the stored lengths' units and is scaled to the path as it is now:
  // stored 200, measured 100, position 50 becomes 25. Without usable stored lengths it is taken as
  // it stands.
  if (percentPosition)
    pathPosition *= pathLength;
  else if (curveCount > 0 && static_cast<int>(path.lengths.size()) >= curveCount && path.lengths[curveCount - 1] > 0)
    pathPosition *= pathLength / path.lengths[curveCount - 1];
  if (percentSpacing)
    for (int i = 1; i < spacesCount; ++i)
      spaces[i] *= pathLength;

  float segments[10];
  // -1 matches no curve, so the first point on the path measures its segments; later points on the
  // same curve reuse them.
  int segmentCurve = -1;
  for (int i = 0, o = 0; i < spacesCount; ++i, o += 3) {
    float space = spaces[i];
    pathPosition += space;
    float p = pathPosition;
    if (closed) {
      p = WrapAround(p, pathLength);
    } else if (p < 0) {
      AddBeforePosition(p, world, out + o);
      continue;
    } else if (p > pathLength) {
      AddAfterPosition(p - pathLength, world + verticesLength - 4, out + o);
      continue;
    }
    int curve = FindSpan(m_curves.data(), curveCount, p);
    const float* points = world + curve * 6;
    if (curve != segmentCurve) {
      // Finer lengths within the curve, so equal spaces are equal arcs.
      segmentCurve = curve;
      CurveLength(points, 10, segments);
    }
    // The fraction of the curve becomes a distance along its ten chords, then a parameter: halfway
    // through segment 3 gives 0.35.
    p *= segments[9];
    int segment = FindSpan(segments, 10, p);
    AddCurvePosition((segment + p) * 0.1f, points, out + o, tangents || (i > 0 && space == 0));
  }
}

} // namespace Platform::Spine
