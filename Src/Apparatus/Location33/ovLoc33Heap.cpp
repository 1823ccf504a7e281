/*
 * Keeps the table pictures in step with the portion: each override lets the base class do its work
 * first and then switches the pictures.
 */
#include "Src/Apparatus/Location33/ovLoc33Heap.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

void CLoc33Heap::ShowTable(const char* shown, const char* hidden)
{
  for (Ulmara::Layout::IObject* part : m_lTableIngredientParts) {
    // Pictures of other levels keep their visibility, as do those without a state or with a third
    // one.
    if (GetPropertyApparatusUpgrade(part) != GetUpgradeLevel())
      continue;
    const char* state = GetPropertyApparatusState(part);
    if (state && std::strcmp(state, shown) == 0)
      part->SetVisible(true);
    else if (state && std::strcmp(state, hidden) == 0)
      part->SetVisible(false);
  }
}

void CLoc33Heap::RefreshPresentation()
{
  CApparatus::RefreshPresentation();
  ShowIdleTable();
}

void CLoc33Heap::ReturnPortion(const Vector2& from)
{
  CLoc30Heap::ReturnPortion(from);
  ShowIdleTable();
}

void CLoc33Heap::RefreshIngredientParts(bool visible)
{
  CLoc30Heap::RefreshIngredientParts(visible);
  // Hiding the ingredient leaves the table untouched.
  if (visible)
    ShowIdleTable();
}

void CLoc33Heap::StartDrag()
{
  CLoc30Heap::StartDrag();
  ShowActiveTable();
}

} // namespace Ovenfly
