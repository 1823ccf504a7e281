/*
 * Look-ups scan one list from the front, and adding never removes anything, so replaced entries
 * stay behind and FindKey has to filter them out through GetAttachment.
 */
#include "Platform/Spine/Skin.h"

#include <algorithm>

namespace Platform::Spine {

void Skin::AddAttachment(int slotIndex, const std::string& name, const Attachment* attachment)
{
  m_entries.push_front(SkinEntry{slotIndex, name, attachment});
}

const Attachment* Skin::GetAttachment(int slotIndex, const std::string& name) const
{
  for (const SkinEntry& entry : m_entries)
    if (entry.slotIndex == slotIndex && entry.name == name)
      return entry.attachment;
  return nullptr;
}

// After A and then B are added as "hat" on slot 2, FindKey(2, A) passes over A's entry, since
// GetAttachment(2, "hat") now gives B.
const std::string* Skin::FindKey(int slotIndex, const Attachment* attachment) const
{
  // An entry hidden by a newer one of its name no longer holds anything.
  for (const SkinEntry& entry : m_entries)
    if (entry.slotIndex == slotIndex && entry.attachment == attachment &&
        GetAttachment(slotIndex, entry.name) == attachment)
      return &entry.name;
  return nullptr;
}

bool Skin::HasConstraint(const ConstraintData* constraint) const
{
  return std::find(constraints.begin(), constraints.end(), constraint) != constraints.end();
}

} // namespace Platform::Spine
