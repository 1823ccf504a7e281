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

bool Skin::Contains(int slotIndex, const Attachment* attachment) const
{
  for (const SkinEntry& entry : m_entries)
    if (entry.slotIndex == slotIndex && entry.attachment == attachment)
      return true;
  return false;
}

bool Skin::HasConstraint(const ConstraintData* constraint) const
{
  return std::find(constraints.begin(), constraints.end(), constraint) != constraints.end();
}

} // namespace Platform::Spine
