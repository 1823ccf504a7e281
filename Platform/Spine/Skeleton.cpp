/*
 * Builds a posed skeleton from its data and decides in which order bones and constraints are
 * computed. UpdateCache flattens that order into m_updateCache, which UpdateWorldTransform then
 * walks on each call. A bone's sorted flag means its place in the list is settled; a constraint
 * clears it on the bones below those it moves, so they are queued again after it. The list depends
 * on the skin and on the paths in the slots, and SetSkin rebuilds it.
 */
#include "Platform/Spine/Skeleton.h"

#include "Platform/Spine/SkeletonData.h"

#include <algorithm>
#include <tuple>

namespace Platform::Spine {

// Bones come before slots and slots before constraints, because each looks up the earlier ones by
// index.
Skeleton::Skeleton(const SkeletonData& skeletonData) : data(skeletonData)
{
  for (const auto& boneData : data.bones) {
    // The parent must already exist, so the data has to list parents before their children.
    Bone* parent = boneData->parent ? bones[boneData->parent->index].get() : nullptr;
    bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
  }
  for (const auto& slotData : data.slots) {
    slots.push_back(std::make_unique<Slot>(*slotData, *this, *bones[slotData->boneData->index]));
    drawOrder.push_back(slots.back().get());
  }
  for (const auto& constraint : data.ikConstraints)
    ikConstraints.push_back(std::make_unique<IkConstraint>(*constraint, *this));
  for (const auto& constraint : data.transformConstraints)
    transformConstraints.push_back(std::make_unique<TransformConstraint>(*constraint, *this));
  for (const auto& constraint : data.pathConstraints)
    pathConstraints.push_back(std::make_unique<PathConstraint>(*constraint, *this));
  // The list has to exist before the first UpdateWorldTransform, and the setup pose gives that
  // call its values.
  UpdateCache();
  SetToSetupPose();
  UpdateWorldTransform();
}

// The first match in order wins; an unknown name gives null.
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

namespace {
// Works for the three constraint kinds alike, as each has a data member with a name.
template <typename T>
T* FindConstraint(const std::vector<std::unique_ptr<T>>& constraints, const std::string& name)
{
  for (const auto& constraint : constraints)
    if (constraint->data.name == name)
      return constraint.get();
  return nullptr;
}
} // namespace

IkConstraint* Skeleton::FindIkConstraint(const std::string& name) const { return FindConstraint(ikConstraints, name); }
TransformConstraint* Skeleton::FindTransformConstraint(const std::string& name) const
{
  return FindConstraint(transformConstraints, name);
}
PathConstraint* Skeleton::FindPathConstraint(const std::string& name) const
{
  return FindConstraint(pathConstraints, name);
}

void Skeleton::UpdateWorldTransform()
{
  // These bones are changed by a local transform constraint without an earlier step of their own.
  // Starting again from the local pose keeps the constraint from building on the last call's
  // result.
  for (Bone* bone : m_updateCacheReset) {
    bone->ax = bone->x;
    bone->ay = bone->y;
    bone->arotation = bone->rotation;
    bone->ascaleX = bone->scaleX;
    bone->ascaleY = bone->scaleY;
    bone->ashearX = bone->shearX;
    bone->ashearY = bone->shearY;
    bone->appliedValid = true;
  }
  // Each step has one pointer set, so the one that is not null tells its kind.
  for (const Updatable& step : m_updateCache) {
    if (step.bone)
      step.bone->Update();
    else if (step.ik)
      step.ik->Update();
    else if (step.transform)
      step.transform->Update();
    else
      step.path->Update();
  }
}

void Skeleton::UpdateCache()
{
  m_updateCache.clear();
  m_updateCacheReset.clear();
  // Skin bones count as placed already, so nothing places them, unless the
  // skin is set: then they and their parents take part.
  for (auto& bone : bones) {
    bone->sorted = bone->data.skinRequired;
    bone->active = !bone->sorted;
  }
  // A skin bone needs its ancestors placed, so the walk goes up to the root.
  if (m_skin)
    for (const BoneData* boneData : m_skin->bones)
      for (Bone* bone = bones[boneData->index].get(); bone; bone = bone->parent) {
        bone->sorted = false;
        bone->active = true;
      }

  // Constraints by their order; kinds sharing an order go IK, transform, path.
  std::vector<std::tuple<int, int, int>> order;  // order, kind, index
  for (size_t i = 0; i < ikConstraints.size(); ++i)
    order.emplace_back(ikConstraints[i]->data.order, 0, static_cast<int>(i));
  for (size_t i = 0; i < transformConstraints.size(); ++i)
    order.emplace_back(transformConstraints[i]->data.order, 1, static_cast<int>(i));
  for (size_t i = 0; i < pathConstraints.size(); ++i)
    order.emplace_back(pathConstraints[i]->data.order, 2, static_cast<int>(i));
  // Tuples compare from left to right: a path constraint of order 0 comes before an IK constraint
  // of order 1, and equal order and kind fall back to the index.
  std::sort(order.begin(), order.end());
  for (const auto& [constraintOrder, kind, index] : order) {
    if (kind == 0)
      SortIk(*ikConstraints[index]);
    else if (kind == 1)
      SortTransform(*transformConstraints[index]);
    else
      SortPath(*pathConstraints[index]);
  }
  // Adds the bones that no constraint asked for and those reset after the last constraint; settled
  // ones return at once.
  for (auto& bone : bones)
    SortBone(bone.get());
}

// An inactive target bone switches the constraint off. One that requires a skin must be listed in
// the skin set; the default skin does not count.
bool Skeleton::ConstraintActive(const ConstraintData& constraint, const Bone& target) const
{
  return target.active && (!constraint.skinRequired || (m_skin && m_skin->HasConstraint(&constraint)));
}

// Queues the ancestors first, since a bone's world transform builds on its parent's. A bone can
// enter the list again once SortReset has cleared its flag.
void Skeleton::SortBone(Bone* bone)
{
  if (bone->sorted)
    return;
  if (bone->parent)
    SortBone(bone->parent);
  bone->sorted = true;
  m_updateCache.push_back({bone});
}

void Skeleton::SortReset(const std::vector<Bone*>& children)
{
  // An inactive bone is passed over with all below it and keeps its flag, which holds it out of
  // the list. The walk goes deeper just where a bone was already settled.
  for (Bone* bone : children) {
    if (!bone->active)
      continue;
    if (bone->sorted)
      SortReset(bone->children);
    bone->sorted = false;
  }
}

void Skeleton::SortIk(IkConstraint& constraint)
{
  constraint.active = ConstraintActive(constraint.data, *constraint.target);
  if (!constraint.active || constraint.bones.empty())
    return;
  // Target and chain are queued before the constraint, because the solver reads their world
  // transforms.
  SortBone(constraint.target);
  Bone* parent = constraint.bones.front();
  SortBone(parent);
  if (constraint.bones.size() == 1) {
    m_updateCache.push_back({nullptr, &constraint});
    SortReset(parent->children);
    return;
  }
  Bone* child = constraint.bones.back();
  SortBone(child);
  m_updateCache.push_back({nullptr, &constraint});
  SortReset(parent->children);
  // The reset above also cleared the child, but the solver has placed it; a later step of its own
  // would overwrite the solved pose.
  child->sorted = true;
}

void Skeleton::SortTransform(TransformConstraint& constraint)
{
  constraint.active = ConstraintActive(constraint.data, *constraint.target);
  if (!constraint.active)
    return;
  SortBone(constraint.target);
  if (constraint.data.local) {
    // The constraint sets these bones' local pose itself.
    for (Bone* child : constraint.bones) {
      if (child->parent)
        SortBone(child->parent);
      // A bone already in the list has had its own step by then; any other is noted once for the
      // reset at the start of the pass.
      bool cached = std::any_of(m_updateCache.begin(), m_updateCache.end(),
                                [&](const Updatable& step) { return step.bone == child; });
      if (!cached && std::find(m_updateCacheReset.begin(), m_updateCacheReset.end(), child) == m_updateCacheReset.end())
        m_updateCacheReset.push_back(child);
    }
  } else {
    for (Bone* bone : constraint.bones)
      SortBone(bone);
  }
  m_updateCache.push_back({nullptr, nullptr, &constraint});
  // Two loops, because one constrained bone may be the child of another: in a single loop the
  // parent's reset could clear a flag just set on the child, and its step would undo the
  // constraint.
  for (Bone* bone : constraint.bones)
    SortReset(bone->children);
  for (Bone* bone : constraint.bones)
    bone->sorted = true;
}

void Skeleton::SortPath(PathConstraint& constraint)
{
  constraint.active = ConstraintActive(constraint.data, constraint.target->bone);
  if (!constraint.active)
    return;
  Slot& slot = *constraint.target;
  const int slotIndex = slot.data.index;
  // Every path the slot may show decides where the bones go.
  if (m_skin)
    SortPathSkin(*m_skin, slotIndex, slot.bone);
  // Skipped when it is the set skin, whose entries were handled just above.
  if (data.defaultSkin && data.defaultSkin != m_skin)
    SortPathSkin(*data.defaultSkin, slotIndex, slot.bone);
  // The attachment shown may come from neither skin, so it is looked at as well.
  SortPathAttachment(slot.GetAttachment(), slot.bone);
  // The bones are queued before the constraint because it adjusts the world matrices they already
  // have.
  for (Bone* bone : constraint.bones)
    SortBone(bone);
  m_updateCache.push_back({nullptr, nullptr, nullptr, &constraint});
  for (Bone* bone : constraint.bones)
    SortReset(bone->children);
  for (Bone* bone : constraint.bones)
    bone->sorted = true;
}

void Skeleton::SortPathSkin(const Skin& skin, int slotIndex, Bone& slotBone)
{
  for (const SkinEntry& entry : skin.Entries())
    if (entry.slotIndex == slotIndex)
      SortPathAttachment(entry.attachment, slotBone);
}

void Skeleton::SortPathAttachment(const Attachment* attachment, Bone& slotBone)
{
  if (!attachment || attachment->Type() != AttachmentType::Path)
    return;
  const auto& path = static_cast<const PathAttachment&>(*attachment);
  // An unweighted path moves with the slot's bone alone.
  if (!path.IsWeighted()) {
    SortBone(&slotBone);
    return;
  }
  // The array holds a count and then that many bone indices for each vertex: 2, 4, 7, 1, 4 means
  // one vertex on bones 4 and 7 and the next on bone 4.
  for (size_t i = 0; i < path.bones.size();) {
    int count = path.bones[i++];
    for (int k = 0; k < count; ++k)
      SortBone(bones[path.bones[i++]].get());
  }
}

void Skeleton::SetToSetupPose()
{
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

// Includes the constraints' mixes and settings, which timelines change just as they change bones.
void Skeleton::SetBonesToSetupPose()
{
  for (auto& bone : bones)
    bone->SetToSetupPose();
  for (auto& constraint : ikConstraints)
    constraint->SetToSetupPose();
  for (auto& constraint : transformConstraints)
    constraint->SetToSetupPose();
  for (auto& constraint : pathConstraints)
    constraint->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose()
{
  // Puts back the data's slot order, undoing any change to the draw order.
  drawOrder.clear();
  for (auto& slot : slots) {
    drawOrder.push_back(slot.get());
    slot->SetToSetupPose();
  }
}

// Slots without a match in the new skin keep what they show. A null skin changes no attachment but
// still rebuilds the list.
void Skeleton::SetSkin(const Skin* skin)
{
  if (skin == m_skin)
    return;
  if (skin) {
    for (auto& slot : slots) {
      int index = slot->data.index;
      if (m_skin) {
        // The replacement is the one the new skin keeps under the old
        // skin's key, whatever the attachments themselves are called.
        const Attachment* shown = slot->GetAttachment();
        const std::string* key = shown ? m_skin->FindKey(index, shown) : nullptr;
        if (!key)
          continue;
        if (const Attachment* replacement = skin->GetAttachment(index, *key))
          slot->SetAttachment(replacement);
      } else if (!slot->data.attachmentName.empty()) {
        if (const Attachment* attachment = skin->GetAttachment(index, slot->data.attachmentName))
          slot->SetAttachment(attachment);
      }
    }
  }
  m_skin = skin;
  // A skin can switch bones and constraints on or off, so the old list no longer fits. World
  // transforms stay as they were until the next UpdateWorldTransform.
  UpdateCache();
}

// An unknown name returns false and leaves the present skin in place.
bool Skeleton::SetSkin(const std::string& name)
{
  const Skin* skin = data.FindSkin(name);
  if (!skin)
    return false;
  SetSkin(skin);
  return true;
}

// The set skin goes first, and the default skin fills in what it lacks.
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
  // An empty name clears the slot and counts as success, whereas an unknown slot or attachment
  // returns false and changes nothing.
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
