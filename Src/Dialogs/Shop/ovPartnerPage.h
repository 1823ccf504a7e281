#pragma once
#include <string>

namespace Ovenfly {

class CGameData;

// Opens a partner promotion's page while the internet is there. Without it
// the game's own no-internet notice (dialog 15) tells the player so: the
// page is no server of the game's, so the wallet's notice does not fit.
// False when the notice was shown.
bool OpenPartnerPage(CGameData* gameData, const std::string& link, const char* tag);

} // namespace Ovenfly
