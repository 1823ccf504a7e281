#pragma once
#include <cstdint>
#include <vector>

namespace Platform::Spine {

class ClippingAttachment;
class Slot;

// Clips triangles to the polygon of a clipping attachment, from the slot that
// shows it up to its end slot. Texture coordinates follow the clipped
// vertices.
class SkeletonClipping {
public:
  // Starts clipping with the attachment's polygon in world space; ignored
  // while a clip is already active.
  void ClipStart(const Slot& slot, const ClippingAttachment& clip);
  // Ends the active clip when `slot` is its end slot.
  void ClipEnd(const Slot& slot);
  // Ends any active clip and empties the results.
  void ClipEnd();
  bool IsClipping() const { return m_active; }

  // Vertices and texture coordinates are pairs, `stride` floats apart.
  void ClipTriangles(const float* vertices, const uint16_t* triangles, int triangleIndexCount, const float* uvs,
                     int stride);
  const std::vector<float>& ClippedVertices() const { return m_vertices; }
  const std::vector<float>& ClippedUVs() const { return m_uvs; }
  const std::vector<uint16_t>& ClippedTriangles() const { return m_triangles; }

private:
  bool m_active = false;
  int m_endSlotIndex = -1;
  // The clip polygon cut into counter-clockwise triangles, six floats each.
  std::vector<float> m_convexParts;
  std::vector<float> m_vertices;
  std::vector<float> m_uvs;
  std::vector<uint16_t> m_triangles;
};

} // namespace Platform::Spine
