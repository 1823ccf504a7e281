#pragma once
#include <string>
#include <vector>

namespace Platform::Spine {

class Bone;
class Slot;

enum class AttachmentType { Region, Mesh, Clipping, BoundingBox, Path, Point };

// What a slot can show. Attachments belong to the skeleton data; skins and
// slots only point at them.
class Attachment {
public:
  Attachment(std::string name, AttachmentType type) : m_name(std::move(name)), m_type(type) {}
  virtual ~Attachment() = default;

  const std::string& Name() const { return m_name; }
  AttachmentType Type() const { return m_type; }
  // Every kind but regions and points has vertices.
  bool HasVertices() const { return m_type != AttachmentType::Region && m_type != AttachmentType::Point; }

private:
  std::string m_name;
  AttachmentType m_type;
};

// Vertices bound to the slot's bone (unweighted) or to several bones
// (weighted). A slot's deform array holds offsets added to these vertices.
class VertexAttachment : public Attachment {
public:
  using Attachment::Attachment;

  // Unweighted: empty. Weighted, per vertex: influence count, then that many
  // bone indices.
  std::vector<int> bones;
  // Unweighted: x, y per vertex. Weighted, per influence: x, y, weight.
  std::vector<float> vertices;
  int worldVerticesLength = 0;  // 2 per vertex
  // The attachment whose deform keys apply to this one (itself, or the parent
  // of a linked mesh that shares its deformation).
  const VertexAttachment* deformAttachment = this;

  bool IsWeighted() const { return !bones.empty(); }
  // Length a slot's deform array must have for this attachment.
  int DeformLength() const;
  // World positions of vertices [start, start + count / 2), written every
  // `stride` floats from out[offset].
  void ComputeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride) const;
  void ComputeWorldVertices(const Slot& slot, float* out, int stride = 2) const
  {
    ComputeWorldVertices(slot, 0, worldVerticesLength, out, 0, stride);
  }
};

// A polygon that clips the slots from its own up to its end slot.
class ClippingAttachment : public VertexAttachment {
public:
  explicit ClippingAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::Clipping) {}
  int endSlotIndex = -1;  // -1: clips to the last slot
};

// A polygon for hit tests; never drawn.
class BoundingBoxAttachment : public VertexAttachment {
public:
  explicit BoundingBoxAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::BoundingBox) {}
};

// Cubic Bezier curves through its vertices: per point an incoming handle,
// the point and an outgoing handle. Path constraints place bones along it.
class PathAttachment : public VertexAttachment {
public:
  explicit PathAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::Path) {}
  bool closed = false;
  bool constantSpeed = true;
  std::vector<float> lengths;  // length of the path up to the end of each curve
};

// A position and direction on a bone, for effects and hit points.
class PointAttachment : public Attachment {
public:
  explicit PointAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Point) {}
  float x = 0, y = 0, rotation = 0;
  void ComputeWorldPosition(const Bone& bone, float& worldX, float& worldY) const;
  // Degrees.
  float ComputeWorldRotation(const Bone& bone) const;
};

} // namespace Platform::Spine
