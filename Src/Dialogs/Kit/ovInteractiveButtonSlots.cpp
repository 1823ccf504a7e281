/*
 * Keeps buttons in a row of slots sorted by key and flies them to their places. AddEntry registers
 * a button, Insert finds its slot and moves greater keys along, and Remove closes the gap it
 * leaves. Slots only point to entries, while the entries own the buttons, so a button sent home
 * stays registered and can be inserted again. Pointer events go through the linked slots in order.
 */
#include "Src/Dialogs/Kit/ovInteractiveButtonSlots.h"

#include "Src/Dialogs/Kit/ovInteractiveButton.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {

SInteractiveSlotEntry::~SInteractiveSlotEntry() { delete button; }

SInteractiveSlot& CInteractiveButtonSlots::EnsureSlot(int index)
{
  if (index < 1)
    index = 1;
  // Indexes that were skipped stay null: asking for slot 3 first makes a vector of three with one
  // slot. Making slot 1 later links it directly to slot 3, which is why the whole chain is rebuilt
  // below.
  if (m_slots.size() < size_t(index))
    m_slots.resize(size_t(index), nullptr);
  SInteractiveSlot*& slot = m_slots[size_t(index - 1)];
  if (!slot) {
    slot = new SInteractiveSlot();
    slot->index = index;
  }
  // Neighbours are the nearest slots that exist.
  SInteractiveSlot* previous = nullptr;
  for (SInteractiveSlot* each : m_slots) {
    if (!each)
      continue;
    each->previous = previous;
    each->next = nullptr;
    if (previous)
      previous->next = each;
    previous = each;
  }
  return *slot;
}

void CInteractiveButtonSlots::AddEntry(CInteractiveButton* button, int key)
{
  // A button registered twice would be deleted twice, so the second call is ignored and the first
  // key stays.
  if (!button || FindEntry(button))
    return;
  auto* entry = new SInteractiveSlotEntry();
  entry->button = button;
  entry->key = key;
  m_entries.push_back(entry);
}

SInteractiveSlotEntry* CInteractiveButtonSlots::FindEntry(const CInteractiveButton* button) const
{
  for (SInteractiveSlotEntry* entry : m_entries)
    if (entry->button == button)
      return entry;
  return nullptr;
}

SInteractiveSlot* CInteractiveButtonSlots::FirstSlot() const
{
  for (SInteractiveSlot* slot : m_slots)
    if (slot)
      return slot;
  return nullptr;
}

void CInteractiveButtonSlots::Occupy(SInteractiveSlot& slot, SInteractiveSlotEntry& entry)
{
  // An occupied slot is left alone, so callers vacate it first.
  if (slot.occupant)
    return;
  slot.occupant = &entry;
  CInteractiveButton& button = *entry.button;
  button.SetEntryObject(slot.entry);
  button.SetTargetObject(slot.target);
  if (button.IsAtHome()) {
    // PlaceAtEntry hides the button, so Show has to follow it. A button already out flies on from
    // where it is.
    button.PlaceAtEntry();
    button.Show();
  } else {
    button.StartFlying();
  }
}

void CInteractiveButtonSlots::Insert(CInteractiveButton* button)
{
  SInteractiveSlotEntry* entry = FindEntry(button);
  if (!entry)
    return;
  // With keys 10 and 30 in the first two of three slots, inserting 20 passes 10, moves 30 to the
  // third slot and takes the second. If all slots hold smaller keys, nothing changes.
  for (SInteractiveSlot* slot = FirstSlot(); slot; slot = slot->next) {
    SInteractiveSlotEntry* occupant = slot->occupant;
    if (occupant == entry)
      return;
    if (!occupant) {
      Occupy(*slot, *entry);
      return;
    }
    if (occupant->key == entry->key) {
      occupant->button->SendHome(false);
      slot->occupant = nullptr;
      Occupy(*slot, *entry);
      return;
    }
    if (occupant->key > entry->key) {
      // Each following occupant moves on one slot; past the last it has none.
      slot->occupant = nullptr;
      SInteractiveSlotEntry* carried = occupant;
      for (SInteractiveSlot* on = slot->next; carried && on; on = on->next) {
        // Remembered before the slot is emptied, as this occupant is the next one to carry on.
        SInteractiveSlotEntry* displaced = on->occupant;
        on->occupant = nullptr;
        Occupy(*on, *carried);
        carried = displaced;
      }
      if (carried)
        carried->button->SendHome(false);
      Occupy(*slot, *entry);
      return;
    }
  }
}

void CInteractiveButtonSlots::Remove(CInteractiveButton* button)
{
  SInteractiveSlotEntry* entry = FindEntry(button);
  SInteractiveSlot* slot = FirstSlot();
  // Without the test for a missing entry, an unregistered button would match the null occupant of
  // an empty slot.
  while (slot && (!entry || slot->occupant != entry))
    slot = slot->next;
  if (!slot)
    return;
  slot->occupant = nullptr;
  button->SendHome(false);
  // One forward pass is enough, because each move empties the slot the next occupant needs. After
  // 10 leaves 10, 20, 30, first 20 and then 30 move up by one.
  for (SInteractiveSlot* later = slot->next; later; later = later->next)
    if (later->occupant && later->previous && !later->previous->occupant) {
      SInteractiveSlotEntry* moving = later->occupant;
      later->occupant = nullptr;
      Occupy(*later->previous, *moving);
    }
}

void CInteractiveButtonSlots::Clear()
{
  for (SInteractiveSlot* slot : m_slots)
    delete slot;
  m_slots.clear();
  for (SInteractiveSlotEntry* entry : m_entries)
    delete entry;
  m_entries.clear();
}

bool CInteractiveButtonSlots::OnPointerDown(const Ulmara::Vector2& point)
{
  // Without game data or a dialog manager the press is not blocked.
  IDialogManager* dialogs = g_pGameData ? g_pGameData->GetDialogManager() : nullptr;
  if (dialogs && dialogs->HasOpenDialogs())
    return false;
  for (SInteractiveSlot* slot = FirstSlot(); slot; slot = slot->next)
    if (slot->occupant && slot->occupant->button->HasArrived() && slot->occupant->button->OnPointerDown(point))
      return true;
  return false;
}

bool CInteractiveButtonSlots::OnPointerUp(const Ulmara::Vector2& point)
{
  // Neither open dialogs nor the flight state are tested for a release, unlike for a press.
  for (SInteractiveSlot* slot = FirstSlot(); slot; slot = slot->next)
    if (slot->occupant && slot->occupant->button->OnPointerUp(point)) {
      slot->occupant->button->InvokeCallback();
      // Leaves right after the callback, so the chain is not read again if the callback changed
      // the slots.
      return true;
    }
  return false;
}

} // namespace Ovenfly
