#pragma once
#include "Platform/Spine/Bone.h"
#include "Platform/Spine/Color.h"
#include "Platform/Spine/Slot.h"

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
  Color color;
  float x = 0, y = 0, scaleX = 1, scaleY = 1;

  Bone* RootBone() const { return bones.empty() ? nullptr : bones.front().get(); }
  Bone* FindBone(const std::string& name) const;
  Slot* FindSlot(const std::string& name) const;

  void UpdateWorldTransform();
  void SetToSetupPose();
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
  const Skin* m_skin = nullptr;
};

} // namespace Platform::Spine
