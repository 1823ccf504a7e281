/*
 * Turns attachment geometry stored in bone space into world positions, reading the bones' world
 * matrices as they stand, so the bones must be posed first. Vertices go through the slot's one
 * bone or a weighted sum over several skeleton bones, with deform offsets added before the
 * transform.
 */
#include "Platform/Spine/Attachment.h"

#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/SpineMath.h"

#include <cmath>

namespace Platform::Spine {

// Three influences take 9 floats in `vertices` and need 9 / 3 * 2 = 6 offsets, since weights are
// not deformed.
int VertexAttachment::DeformLength() const
{
  // Weighted: one offset pair per influence, unweighted: per vertex.
  return IsWeighted() ? static_cast<int>(vertices.size() / 3 * 2) : static_cast<int>(vertices.size());
}

void VertexAttachment::ComputeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                                            int stride) const
{
  // `count` is in floats, two per vertex: count 4, offset 0 and stride 8 end at 16, so two
  // vertices land at 0 and 8.
  const int end = offset + count / 2 * stride;
  const std::vector<float>& deform = slot.deform;
  // A deform array of any other length is ignored, which keeps the indexing below in range.
  const bool deformed = static_cast<int>(deform.size()) == DeformLength();

  if (!IsWeighted()) {
    const Bone& bone = slot.bone;
    for (int v = start, w = offset; w < end; v += 2, w += stride) {
      float vx = vertices[v], vy = vertices[v + 1];
      if (deformed) {
        vx += deform[v];
        vy += deform[v + 1];
      }
      out[w] = vx * bone.a + vy * bone.b + bone.worldX;
      out[w + 1] = vx * bone.c + vy * bone.d + bone.worldY;
    }
    return;
  }

  // Skip the influences of the vertices before `start`.
  size_t boneCursor = 0, influence = 0;
  // Influence counts vary per vertex, so the start can only be found by walking the list from its
  // beginning.
  for (int skipped = 0; skipped < start; skipped += 2) {
    int n = bones[boneCursor];
    boneCursor += n + 1;
    influence += n;
  }
  const auto& skeletonBones = slot.skeleton.bones;
  for (int w = offset; w < end; w += stride) {
    float wx = 0, wy = 0;
    int n = bones[boneCursor++];
    for (int i = 0; i < n; ++i, ++influence) {
      const Bone& bone = *skeletonBones[bones[boneCursor++]];
      float vx = vertices[influence * 3], vy = vertices[influence * 3 + 1], weight = vertices[influence * 3 + 2];
      if (deformed) {
        vx += deform[influence * 2];
        vy += deform[influence * 2 + 1];
      }
      wx += (vx * bone.a + vy * bone.b + bone.worldX) * weight;
      wy += (vx * bone.c + vy * bone.d + bone.worldY) * weight;
    }
    out[w] = wx;
    out[w + 1] = wy;
  }
}

void PointAttachment::ComputeWorldPosition(const Bone& bone, float& worldX, float& worldY) const
{
  bone.LocalToWorld(x, y, worldX, worldY);
}

float PointAttachment::ComputeWorldRotation(const Bone& bone) const
{
  float cosine = CosDeg(rotation), sine = SinDeg(rotation);
  // The bone's position is left out because this is a direction, not a point.
  float wx = cosine * bone.a + sine * bone.b;
  float wy = cosine * bone.c + sine * bone.d;
  return std::atan2(wy, wx) * kRadDeg;
}

} // namespace Platform::Spine
