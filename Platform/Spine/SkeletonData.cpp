/*
 * Searches the loaded lists from front to back, by name or, for an animation's position, by
 * address. The first match wins, and a miss gives null or -1. Returned pointers still belong to
 * the data, so they must not be deleted or kept longer than it.
 */
#include "Platform/Spine/SkeletonData.h"

namespace Platform::Spine {

namespace {
// Needs items with a `name` field. Skins and animations offer Name() instead, so they have their
// own loops below.
template <typename T>
T* FindByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name)
{
  for (const auto& item : items)
    if (item->name == name)
      return item.get();
  return nullptr;
}
} // namespace

const BoneData* SkeletonData::FindBone(const std::string& name) const { return FindByName(bones, name); }
const SlotData* SkeletonData::FindSlot(const std::string& name) const { return FindByName(slots, name); }
const IkConstraintData* SkeletonData::FindIkConstraint(const std::string& name) const
{
  return FindByName(ikConstraints, name);
}
const TransformConstraintData* SkeletonData::FindTransformConstraint(const std::string& name) const
{
  return FindByName(transformConstraints, name);
}
const PathConstraintData* SkeletonData::FindPathConstraint(const std::string& name) const
{
  return FindByName(pathConstraints, name);
}
const EventData* SkeletonData::FindEvent(const std::string& name) const { return FindByName(events, name); }

Skin* SkeletonData::FindSkin(const std::string& name) const
{
  for (const auto& skin : skins)
    if (skin->Name() == name)
      return skin.get();
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& name) const
{
  for (const auto& animation : animations)
    if (animation->Name() == name)
      return animation.get();
  return nullptr;
}

// Compares addresses, not names, so an animation of the same name from other data gives -1.
int SkeletonData::IndexOfAnimation(const Animation* animation) const
{
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i].get() == animation)
      return static_cast<int>(i);
  return -1;
}

} // namespace Platform::Spine
