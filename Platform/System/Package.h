#pragma once
#include <string>

namespace Platform::System {

// The installed package's family name, which store addresses carry.
std::string GetPackageFamilyName();
// Set from the application's settings; empty returns to the built-in name.
void SetPackageFamilyName(const std::string& name);

} // namespace Platform::System
