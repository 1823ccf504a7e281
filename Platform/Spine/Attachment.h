#pragma once
#include <string>
#include <vector>

namespace Platform::Spine {

class Slot;

enum class AttachmentType { Region, Mesh, Clipping };

// What a slot can show. Attachments belong to the skeleton data; skins and
// slots only point at them.
class Attachment {
public:
  Attachment(std::string name, AttachmentType type) : m_name(std::move(name)), m_type(type) {}
  virtual ~Attachment() = default;

  const std::string& Name() const { return m_name; }
  AttachmentType Type() const { return m_type; }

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

} // namespace Platform::Spine
