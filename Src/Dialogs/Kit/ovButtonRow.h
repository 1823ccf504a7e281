#pragma once
#include <vector>

#include "Framework/Core/ulValueTypes.h"

namespace Ovenfly {

class CButton;

// A row of callback buttons in numbered slots: the visible ones are packed
// into the first free slots, so hiding one closes its gap.
class CButtonRow {
public:
  CButtonRow() = default;
  ~CButtonRow() { Clear(); }
  CButtonRow(const CButtonRow&) = delete;
  CButtonRow& operator=(const CButtonRow&) = delete;

  // Slot index is 1-based; the slot's place is where the button stands now.
  void AddButton(int index, CButton* button);
  // Moves every visible button to the first free slot before it, then sends
  // "ButtonGroupReordered".
  void Repack();
  // Detaches the buttons and forgets the slots.
  void Clear();
  // True at the first button, in slot order, that took the release.
  bool OnPointerUp(const Ulmara::Vector2& point);
  // A button going away leaves its slot empty.
  void Forget(CButton* button);

  std::vector<CButton*> m_buttons; // may hold nulls, not owned
  std::vector<Ulmara::Vector2> m_slots;
};

} // namespace Ovenfly
