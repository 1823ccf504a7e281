#pragma once
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Color.h"
#include "Platform/Spine/IkConstraint.h"
#include "Platform/Spine/PathConstraint.h"
#include "Platform/Spine/Slot.h"
#include "Platform/Spine/TransformConstraint.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Spine {

class Attachment;
class SkeletonData;
class Skin;

// One posable instance of skeleton data. The data must outlive it.
class Skeleton {
public:
  explicit Skeleton(const SkeletonData& data);

  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data;
  std::vector<std::unique_ptr<Bone>> bones;  // parents first, as in the data
  std::vector<std::unique_ptr<Slot>> slots;
  std::vector<Slot*> drawOrder;
  std::vector<std::unique_ptr<IkConstraint>> ikConstraints;
  std::vector<std::unique_ptr<TransformConstraint>> transformConstraints;
  std::vector<std::unique_ptr<PathConstraint>> pathConstraints;
  Color color;
  float x = 0, y = 0, scaleX = 1, scaleY = 1;
  // Mirrors the whole skeleton about its position.
  bool flipX = false, flipY = false;

  // The scales the bones apply: scaleX and scaleY with the flips.
  float ScaleX() const { return flipX ? -scaleX : scaleX; }
  float ScaleY() const { return flipY ? -scaleY : scaleY; }

  Bone* RootBone() const { return bones.empty() ? nullptr : bones.front().get(); }
  Bone* FindBone(const std::string& name) const;
  Slot* FindSlot(const std::string& name) const;

  IkConstraint* FindIkConstraint(const std::string& name) const;
  TransformConstraint* FindTransformConstraint(const std::string& name) const;
  PathConstraint* FindPathConstraint(const std::string& name) const;

  // Poses bones and applies constraints in the update order.
  void UpdateWorldTransform();
  // Works out the update order again: parents before children, each
  // constraint after the bones it reads and before the bones it moves.
  // Skin bones and skin constraints take part only while their skin is set.
  void UpdateCache();
  void SetToSetupPose();
  // Bones and constraints.
  void SetBonesToSetupPose();
  // Draw order back to slot order and every slot to its setup state.
  void SetSlotsToSetupPose();

  const Skin* GetSkin() const { return m_skin; }
  // Switching skins keeps each slot showing the attachment of the same name
  // in the new skin; from no skin, slots show their setup attachments.
  // Null removes the skin.
  void SetSkin(const Skin* skin);
  // By name; false (and no change) when the data has no such skin.
  bool SetSkin(const std::string& name);
  // The current skin's attachment, else the default skin's.
  const Attachment* GetAttachment(int slotIndex, const std::string& name) const;
  // Empty name clears; false when the slot or attachment does not exist.
  bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

private:
  // One step of the update order: a bone or a constraint.
  struct Updatable {
    Bone* bone = nullptr;
    IkConstraint* ik = nullptr;
    TransformConstraint* transform = nullptr;
    PathConstraint* path = nullptr;
  };

  void SortBone(Bone* bone);
  void SortReset(const std::vector<Bone*>& bones);
  void SortIk(IkConstraint& constraint);
  void SortTransform(TransformConstraint& constraint);
  void SortPath(PathConstraint& constraint);
  void SortPathAttachment(const Attachment* attachment, Bone& slotBone);
  void SortPathSkin(const Skin& skin, int slotIndex, Bone& slotBone);
  bool ConstraintActive(const ConstraintData& data, const Bone& target) const;

  const Skin* m_skin = nullptr;
  std::vector<Updatable> m_updateCache;
  // Bones only local transform constraints set: their applied values start
  // each update from the local ones.
  std::vector<Bone*> m_updateCacheReset;
};

} // namespace Platform::Spine
