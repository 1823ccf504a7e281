#pragma once
#include <cstdint>

namespace Ovenfly::Currency {

// The screen and dialog requests of the wallet side, sent as the game's
// events through the game data's dispatcher; nothing without game data.

// A screen kind that is not 1 to 8 or has no registered state goes to the
// restaurant selection.
void ShowAppScreen(int stateId);
// The game data is set up and runs.
bool IsGameRunning();
// The current screen's kind; the start screen without game data.
int CurrentScreen();
// The experience needed to reach the level: the last row's beyond the
// table, 0 without one.
int32_t ExperienceThreshold(int64_t level);

// Dialog ids outside 1 to 97 are ignored.
void ShowDialog(int dialogId);
// The restaurant map the save selects, or the selection while its content
// pack is not ready or the player's level is too low for it.
void GoToMapScreen();

} // namespace Ovenfly::Currency
