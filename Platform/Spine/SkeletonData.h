#pragma once
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Attachment.h"
#include "Platform/Spine/BoneData.h"
#include "Platform/Spine/ConstraintData.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/Skin.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Spine {

// Everything read from one skeleton file; shared, never changed, by every
// skeleton made from it. Bones are ordered parents first.
class SkeletonData {
public:
  std::string version;
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<std::unique_ptr<BoneData>> bones;
  std::vector<std::unique_ptr<SlotData>> slots;
  std::vector<std::unique_ptr<IkConstraintData>> ikConstraints;
  std::vector<std::unique_ptr<TransformConstraintData>> transformConstraints;
  std::vector<std::unique_ptr<PathConstraintData>> pathConstraints;
  std::vector<std::unique_ptr<Skin>> skins;
  Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::vector<std::unique_ptr<Attachment>> attachments;  // owner of every skin's attachments

  const BoneData* FindBone(const std::string& name) const;
  const SlotData* FindSlot(const std::string& name) const;
  const IkConstraintData* FindIkConstraint(const std::string& name) const;
  const TransformConstraintData* FindTransformConstraint(const std::string& name) const;
  const PathConstraintData* FindPathConstraint(const std::string& name) const;
  Skin* FindSkin(const std::string& name) const;
  const EventData* FindEvent(const std::string& name) const;
  const Animation* FindAnimation(const std::string& name) const;
  // Position in the animation list, -1 when absent.
  int IndexOfAnimation(const Animation* animation) const;
};

} // namespace Platform::Spine
