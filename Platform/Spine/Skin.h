#pragma once
#include <deque>
#include <string>
#include <vector>

namespace Platform::Spine {

class Attachment;
struct BoneData;
struct ConstraintData;

// One (slot, name) → attachment entry. A null attachment hides older entries
// of the same slot and name.
struct SkinEntry {
  int slotIndex = 0;
  std::string name;
  const Attachment* attachment = nullptr;
};

// Attachments by slot and name. New entries go in front and win the look-up,
// so a skin copy can override or hide what it was copied from.
class Skin {
public:
  explicit Skin(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  void AddAttachment(int slotIndex, const std::string& name, const Attachment* attachment);
  // The first entry of that slot and name decides; null when none or hidden.
  const Attachment* GetAttachment(int slotIndex, const std::string& name) const;
  // The name under which the slot's live entry holds exactly this
  // attachment; null when no entry does.
  const std::string* FindKey(int slotIndex, const Attachment* attachment) const;
  // Newest first.
  const std::deque<SkinEntry>& Entries() const { return m_entries; }

  // Bones and constraints that are only posed while this skin is set.
  std::vector<const BoneData*> bones;
  std::vector<const ConstraintData*> constraints;
  bool HasConstraint(const ConstraintData* constraint) const;

private:
  std::string m_name;
  std::deque<SkinEntry> m_entries;
};

} // namespace Platform::Spine
