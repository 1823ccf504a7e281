#include "Platform/Spine/Skeleton.h"

#include "Platform/Spine/SkeletonData.h"

namespace Platform::Spine {

Skeleton::Skeleton(const SkeletonData& skeletonData) : data(skeletonData)
{
  for (const auto& boneData : data.bones) {
    Bone* parent = boneData->parent ? bones[boneData->parent->index].get() : nullptr;
    bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
  }
  for (const auto& slotData : data.slots) {
    slots.push_back(std::make_unique<Slot>(*slotData, *this, *bones[slotData->boneData->index]));
    drawOrder.push_back(slots.back().get());
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) const
{
  for (const auto& bone : bones)
    if (bone->data.name == name)
      return bone.get();
  return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) const
{
  for (const auto& slot : slots)
    if (slot->data.name == name)
      return slot.get();
  return nullptr;
}

void Skeleton::UpdateWorldTransform()
{
  for (auto& bone : bones)
    bone->UpdateWorldTransform();
}

void Skeleton::SetToSetupPose()
{
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
  for (auto& bone : bones)
    bone->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose()
{
  drawOrder.clear();
  for (auto& slot : slots) {
    drawOrder.push_back(slot.get());
    slot->SetToSetupPose();
  }
}

void Skeleton::SetSkin(const Skin* skin)
{
  if (skin == m_skin)
    return;
  if (skin) {
    for (auto& slot : slots) {
      int index = slot->data.index;
      if (m_skin) {
        const Attachment* shown = slot->GetAttachment();
        if (!shown || !m_skin->Contains(index, shown))
          continue;
        if (const Attachment* replacement = skin->GetAttachment(index, shown->Name()))
          slot->SetAttachment(replacement);
      } else if (!slot->data.attachmentName.empty()) {
        if (const Attachment* attachment = skin->GetAttachment(index, slot->data.attachmentName))
          slot->SetAttachment(attachment);
      }
    }
  }
  m_skin = skin;
}

bool Skeleton::SetSkin(const std::string& name)
{
  const Skin* skin = data.FindSkin(name);
  if (!skin)
    return false;
  SetSkin(skin);
  return true;
}

const Attachment* Skeleton::GetAttachment(int slotIndex, const std::string& name) const
{
  if (m_skin)
    if (const Attachment* attachment = m_skin->GetAttachment(slotIndex, name))
      return attachment;
  if (data.defaultSkin)
    return data.defaultSkin->GetAttachment(slotIndex, name);
  return nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName)
{
  Slot* slot = FindSlot(slotName);
  if (!slot)
    return false;
  if (attachmentName.empty()) {
    slot->SetAttachment(nullptr);
    return true;
  }
  const Attachment* attachment = GetAttachment(slot->data.index, attachmentName);
  if (!attachment)
    return false;
  slot->SetAttachment(attachment);
  return true;
}

} // namespace Platform::Spine
