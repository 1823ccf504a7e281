#pragma once
#include <memory>

#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/Color.h"

namespace Platform::Spine {

class Bone;

// A textured quad placed on the slot's bone. Corners are in the order
// bottom-left, top-left, top-right, bottom-right, so triangles 0 1 2 and
// 2 3 0 cover it.
class RegionAttachment : public Attachment {
public:
  explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Region) {}

  std::string path;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color color;
  const AtlasRegion* region = nullptr;  // null when the atlas lacks it
  float offsets[8] = {};                // corners in bone space
  float uvs[8] = {};

  // Recomputes corner offsets and texture coordinates from the fields above.
  void Update();
  void UpdateOffsets();

  // Gives the attachment its own copy of its region and of that region's
  // page, so that its picture can change without touching the atlas; the
  // copy already held when there is one. Null without a region.
  AtlasRegion* OwnRegion();
  AtlasPage* OwnPage() const { return m_ownPage.get(); }
  // Back to the atlas's region; the copies go.
  void ReturnRegion();
  // Four corners in world space, written every `stride` floats from out[offset].
  void ComputeWorldVertices(const Bone& bone, float* out, int offset = 0, int stride = 2) const;

private:
  const AtlasRegion* m_atlasRegion = nullptr;
  std::unique_ptr<AtlasRegion> m_ownRegion;
  std::unique_ptr<AtlasPage> m_ownPage;
};

} // namespace Platform::Spine
