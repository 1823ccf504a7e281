#include "Platform/Spine/Skin.h"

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

} // namespace Platform::Spine
