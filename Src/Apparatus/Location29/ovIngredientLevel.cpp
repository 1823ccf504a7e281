#include "Src/Apparatus/Location29/ovIngredientLevel.h"

#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

bool IsIngredientAtLevel(const ILocationData* location, const char* name, int level)
{
  const CIngredient* ingredient = location && name && *name ? location->FindIngredient(name) : nullptr;
  return ingredient && ingredient->GetUpgradeLevel() == level;
}

} // namespace Ovenfly
