#pragma once
#include <string>

namespace Ovenfly {

// Hands a page from the settings to the system's launcher; only https
// addresses go, anything else is logged under the tag and opened nowhere.
// True when the address was handed on.
bool OpenWebPage(const std::string& address, const char* tag);

// The deferred store action: online the game's store page opens, offline
// the game data queues its no-internet message.
void OpenStorePageOrWarn();

} // namespace Ovenfly
