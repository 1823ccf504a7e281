#include "Src/Game/ovStarterPack.h"

#include "Src/Game/ovGameData.h"

namespace Ovenfly {

// The pack is a reward like the wallet's others; the unlock flag is what
// forces the restaurant's reward unlock while the wallet is logged in.
void GrantStarterPack(int coins, int gems, int cupcakes, int location, bool unlockCupcakes)
{
  if (g_pGameData)
    g_pGameData->GrantReward(coins, gems, cupcakes, location, unlockCupcakes);
}

} // namespace Ovenfly
