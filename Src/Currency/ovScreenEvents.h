#pragma once

namespace Ovenfly::Currency {

// The screen and dialog requests of the wallet side, sent as the game's
// events through the game data's dispatcher; nothing without game data.

// A screen kind that is not 1 to 8 or has no registered state goes to the
// restaurant selection.
void ShowAppScreen(int stateId);
// Dialog ids outside 1 to 97 are ignored.
void ShowDialog(int dialogId);
// The restaurant map the save selects, or the selection while its content
// pack is not ready or the player's level is too low for it.
void GoToMapScreen();

} // namespace Ovenfly::Currency
