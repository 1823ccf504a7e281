/*
 * Maps a mesh's region coordinates to atlas page coordinates and lets a linked mesh copy another
 * mesh's geometry.
 */
#include "Platform/Spine/MeshAttachment.h"

#include "Platform/Spine/Atlas.h"

namespace Platform::Spine {

void MeshAttachment::UpdateUVs()
{
  uvs.resize(regionUVs.size());
  for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
    if (region)
      region->ToPageUV(regionUVs[i], regionUVs[i + 1], uvs[i], uvs[i + 1]);
    else {
      uvs[i] = regionUVs[i];
      uvs[i + 1] = regionUVs[i + 1];
    }
  }
}

void MeshAttachment::ShareGeometry(const MeshAttachment& parent, bool shareDeform)
{
  parentMesh = &parent;
  bones = parent.bones;
  vertices = parent.vertices;
  worldVerticesLength = parent.worldVerticesLength;
  regionUVs = parent.regionUVs;
  triangles = parent.triangles;
  hullLength = parent.hullLength;
  // Taking the parent's own deformAttachment makes a chain of links end at one source.
  deformAttachment = shareDeform ? parent.deformAttachment : this;
  // Recomputed, not copied, because this mesh may have another region.
  UpdateUVs();
}

} // namespace Platform::Spine
