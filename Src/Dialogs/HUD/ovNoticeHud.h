#pragma once

namespace Ovenfly {

class CGameData;

// The display's menu, task and add-currency buttons rest while a notice is
// open and come back when it closes; the shop's button lock leaves them as
// they are.
void RestHudButtons(CGameData* game);
void WakeHudButtons(CGameData* game);

} // namespace Ovenfly
