#pragma once
#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Color.h"

#include <cstdint>

namespace Platform::Spine {

struct AtlasRegion;

// A textured triangle mesh, weighted or not. A linked mesh shares its
// parent's geometry with its own region and colour.
class MeshAttachment : public VertexAttachment {
public:
  explicit MeshAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::Mesh) {}

  std::string path;
  Color color;
  float width = 0, height = 0;
  int hullLength = 0;
  std::vector<float> regionUVs;      // 0..1 over the original image, v down
  std::vector<float> uvs;            // page coordinates, one pair per vertex
  std::vector<uint16_t> triangles;
  const AtlasRegion* region = nullptr;
  const MeshAttachment* parentMesh = nullptr;

  int VertexCount() const { return worldVerticesLength / 2; }
  // Recomputes uvs from regionUVs and the region.
  void UpdateUVs();
  // Takes the parent's geometry (linked meshes).
  void ShareGeometry(const MeshAttachment& parent, bool shareDeform);
};

} // namespace Platform::Spine
