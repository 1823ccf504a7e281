/*
 * Keeps each button at a fixed index beside the centre it had when added, and closes gaps by
 * moving positions only.
 */
#include "Src/Dialogs/Kit/ovButtonRow.h"

#include <deque>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

void CButtonRow::AddButton(int index, CButton* button)
{
  if (index < 1 || !button)
    return;
  if (m_buttons.size() < size_t(index)) {
    m_buttons.resize(size_t(index), nullptr);
    m_slots.resize(size_t(index));
  }
  button->m_pRow = this;
  m_buttons[size_t(index - 1)] = button;
  m_slots[size_t(index - 1)] = button->GetCenter();
  Repack();
}

void CButtonRow::Repack()
{
  std::deque<size_t> free;
  Ulmara::CEventDispatcher* dispatcher = nullptr;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    CButton* button = m_buttons[i];
    // A null entry is skipped without freeing its slot, so that gap stays open.
    if (!button)
      continue;
    dispatcher = button->m_pDispatcher;
    if (!button->IsVisible()) {
      free.push_back(i);
    } else if (free.empty()) {
      button->MoveTo(m_slots[i]);
    } else {
      // With the first of three hidden, free holds 0: button 1 moves to slot 0 and frees 1, then
      // button 2 moves to slot 1.
      button->MoveTo(m_slots[free.front()]);
      free.pop_front();
      free.push_back(i);
    }
  }
  if (dispatcher)
    dispatcher->Send(int(EUserEventType::ButtonGroupReordered));
}

void CButtonRow::Clear()
{
  for (CButton* button : m_buttons)
    if (button)
      button->m_pRow = nullptr;
  m_buttons.clear();
  m_slots.clear();
}

bool CButtonRow::OnPointerUp(const Ulmara::Vector2& point)
{
  for (CButton* button : m_buttons)
    if (button && button->OnPointerUp(point))
      return true;
  return false;
}

void CButtonRow::Forget(CButton* button)
{
  // Nulls the entry instead of erasing it, which would shift later buttons off their places in
  // m_slots.
  for (CButton*& slot : m_buttons)
    if (slot == button)
      slot = nullptr;
}

} // namespace Ovenfly
