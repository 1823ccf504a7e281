/*
 * Counts the entries of a restaurant's block that its upgrade badges report, changing nothing in
 * it.
 */
#include "Src/Save/ovUpgradeCounts.h"

#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

int CountNewKitchenUpgrades(const SLocationSave& block)
{
  int count = 0;
  for (const SApparatusSave& entry : block.apparatus)
    count += entry.shown && !entry.bought;
  for (const SIngredientSave& entry : block.ingredients)
    count += entry.shown && !entry.bought;
  return count;
}

int CountReadyInteriorUpgrades(const SLocationSave& block, int32_t now)
{
  int count = 0;
  // The end is inclusive: an end of 500 counts at 500 but not at 499.
  for (const SEnvTimerSave& entry : block.envTimers)
    count += entry.saveIndex > 0 && entry.running && entry.end.seconds <= now;
  return count;
}

} // namespace Ovenfly
