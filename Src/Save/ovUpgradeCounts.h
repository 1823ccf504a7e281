#pragma once
#include <cstdint>

namespace Ovenfly {

struct SLocationSave;

// What the upgrade badges count in a restaurant's save block.
// Appliance and ingredient upgrades the player was shown and has not bought.
int CountNewKitchenUpgrades(const SLocationSave& block);
// Interior upgrades still marked running whose end (game-time seconds) is not
// later than now: they wait to be collected.
int CountReadyInteriorUpgrades(const SLocationSave& block, int32_t now);

} // namespace Ovenfly
