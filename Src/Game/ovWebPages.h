#pragma once
#include <string>

namespace Ovenfly {

// Hands a page from the settings to the system's launcher; only https
// addresses go, anything else is logged under the tag and opened nowhere.
// True when the address was handed on.
bool OpenWebPage(const std::string& address, const char* tag);

// The address the game configuration gives under the attribute; empty when
// it names none.
std::string ConfiguredPageAddress(const char* attribute);

} // namespace Ovenfly
