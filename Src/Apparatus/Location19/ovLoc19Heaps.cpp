/*
 * Matches appliances to an item by comparing base ingredient pointers, not names, so another
 * object with the same name does not count.
 */
#include "Src/Apparatus/Location19/ovLoc19Heaps.h"

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

CApparatus* FindApparatusByBaseIngredient(ILocationData* location, const COutputItem* item)
{
  if (!location || !item)
    return nullptr;
  // The first match ends the search even if its cast fails: the result is then null and no later
  // appliance is tried.
  for (IApparatus* apparatus : location->GetApparatusList())
    if (static_cast<const COutputItem*>(apparatus->GetBaseIngredient()) == item)
      return dynamic_cast<CApparatus*>(apparatus);
  return nullptr;
}

void PlayBaseIngredientSound(ILocationData* location, const COutputItem* item, int sound)
{
  if (CApparatus* apparatus = FindApparatusByBaseIngredient(location, item))
    apparatus->PlayEntrySound(sound);
}

} // namespace Ovenfly
