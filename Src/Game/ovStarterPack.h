#pragma once

namespace Ovenfly {

// Gives the player a bought starter pack: the coins and gems with their game
// events, the cupcakes into the restaurant's stock and, with the unlock
// flag, the restaurant's cupcake kitchen. Nothing without game data.
void GrantStarterPack(int coins, int gems, int cupcakes, int location, bool unlockCupcakes);

} // namespace Ovenfly
