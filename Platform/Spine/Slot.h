#pragma once
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/Color.h"

#include <vector>

namespace Platform::Spine {

class Attachment;
class Bone;
class Skeleton;

// A posed slot: colour, shown attachment and mesh deformation.
class Slot {
public:
  Slot(const SlotData& data, Skeleton& skeleton, Bone& bone);

  const SlotData& data;
  Skeleton& skeleton;
  Bone& bone;
  Color color;
  Color darkColor;  // two-colour tint, when the slot data has one
  // Offsets added to the shown vertex attachment's vertices; empty: none.
  std::vector<float> deform;

  const Attachment* GetAttachment() const { return m_attachment; }
  // Clears the deformation unless the new attachment shares it.
  void SetAttachment(const Attachment* attachment);
  void SetToSetupPose();

  // Marks when an animation last set the attachment (animation state use).
  int attachmentState = 0;

private:
  const Attachment* m_attachment = nullptr;
};

} // namespace Platform::Spine
