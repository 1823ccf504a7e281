/*
 * Passes picture changes to the base heap only while m_bBusy is false; calls made meanwhile are
 * dropped, not replayed later.
 */
#include "Src/Apparatus/Location19/ovLoc19Heap.h"

namespace Ovenfly {

void CLoc19Heap::RefreshIngredientParts(bool visible)
{
  if (!m_bBusy)
    CHeap::RefreshIngredientParts(visible);
}

void CLoc19Heap::ShowIngredientState(const char* state)
{
  if (!m_bBusy)
    CHeap::ShowIngredientState(state);
}

} // namespace Ovenfly
