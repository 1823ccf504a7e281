#pragma once
#include "Src/Game/ovManagers.h"

// The real parts of the game. The game data builds only what it is handed;
// the shell and the tests take the real parts here, so no folder below has
// to include the classes that make them.
namespace Ovenfly::Registry {

// Every part the running game has, the store purchase handler's start with
// the wallet taking over what the store sold.
SGameParts GameParts();

// The parts given, each empty maker of the parts the game data cannot do
// without filled with the real one: the dictionary list and its two entries,
// the screen shade, the restaurant data, the notification manager, the
// wallet manager, the restaurant loader, the music player, the dialog
// manager, the HUD, the tasks and achievements managers, the sound loader
// and the button renderer. A maker that makes nothing leaves its part out.
SGameParts WithRequiredParts(SGameParts parts);

} // namespace Ovenfly::Registry
