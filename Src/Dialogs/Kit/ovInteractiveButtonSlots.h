#pragma once
#include <memory>
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CInteractiveButton;

// A button kept in the slots with its order key; the entry owns the button.
struct SInteractiveSlotEntry {
  ~SInteractiveSlotEntry();
  CInteractiveButton* button = nullptr;
  int32_t key = 0;
};

// A numbered place (from 1) the buttons fly into: from its entry object to
// its target object.
struct SInteractiveSlot {
  Ulmara::Layout::IObject* entry = nullptr;  // not owned
  Ulmara::Layout::IObject* target = nullptr; // not owned
  SInteractiveSlotEntry* occupant = nullptr;
  SInteractiveSlot* next = nullptr;
  SInteractiveSlot* previous = nullptr;
  int index = 0;
};

// Interactive buttons in slots ordered by their keys: a smaller key takes
// an earlier slot, pushing greater ones on; an equal key replaces the
// occupant, which flies home.
class CInteractiveButtonSlots {
public:
  CInteractiveButtonSlots() = default;
  ~CInteractiveButtonSlots() { Clear(); }
  CInteractiveButtonSlots(const CInteractiveButtonSlots&) = delete;
  CInteractiveButtonSlots& operator=(const CInteractiveButtonSlots&) = delete;

  // The slot of the 1-based index, made empty when missing.
  SInteractiveSlot& EnsureSlot(int index);
  // Takes the button with its key; Insert places it.
  void AddEntry(CInteractiveButton* button, int key);
  void Insert(CInteractiveButton* button);
  // Vacates the button's slot (the button flies home) and closes the gap.
  void Remove(CInteractiveButton* button);
  // Deletes the slots, the entries and their buttons.
  void Clear();
  // Only arrived buttons take presses, and only while no dialog is open.
  bool OnPointerDown(const Ulmara::Vector2& point);
  // The first button that takes the release runs its callback.
  bool OnPointerUp(const Ulmara::Vector2& point);

  std::vector<SInteractiveSlotEntry*> m_entries; // owned
  std::vector<SInteractiveSlot*> m_slots;        // owned; index i holds slot i + 1

private:
  SInteractiveSlotEntry* FindEntry(const CInteractiveButton* button) const;
  SInteractiveSlot* FirstSlot() const;
  void Occupy(SInteractiveSlot& slot, SInteractiveSlotEntry& entry);
};

} // namespace Ovenfly
