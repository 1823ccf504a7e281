/*
 * Two stateless helpers for the bakery's appliances: one tells whether a named ingredient stands
 * at an exact upgrade level, the other pins a carried node's layout to its home.
 */
#include "Src/Apparatus/Location29/ovIngredientLevel.h"

#include "Framework/Layout/ulIObject.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

bool IsIngredientAtLevel(const ILocationData* location, const char* name, int level)
{
  const CIngredient* ingredient = location && name && *name ? location->FindIngredient(name) : nullptr;
  return ingredient && ingredient->GetUpgradeLevel() == level;
}

void KeepDragLayoutAtHome(const CItemNode& drag, Ulmara::Layout::IObject* layout)
{
  if (!layout || !drag.m_bActive)
    return;
  const float scale = layout->GetRotationScale();
  const Vector2 home = drag.m_home;
  // At scale 0.5 a home of 200 becomes an offset of 400; a zero or negative scale uses the home
  // undivided.
  layout->SetOffset(scale > 0.0f ? Vector2{home.x / scale, home.y / scale} : home);
  layout->UpdateTransform();
}

} // namespace Ovenfly
