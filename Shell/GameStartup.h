#pragma once

namespace Ulmara {
class CApplication;
}
namespace Ovenfly {
class CGameData;
}

// Until the game's own start state exists, the shell sets the central game
// object up the way that state will: made right after the application object,
// bound to both save records once the save module has loaded them, with its
// managers made after the application's start-up, and released at exit.
Ovenfly::CGameData* CreateGameData(Ulmara::CApplication& application);
void StartGameData(Ovenfly::CGameData& game);
void EndGameData(Ovenfly::CGameData* game);
