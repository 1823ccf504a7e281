#pragma once
#include <optional>

// Stand-in for the companion component's update check: no store is asked;
// an update is available when the "update-available" answer is "yes".
namespace Platform::Companion::CheckForUpdate {

void Check();
// The answer of the last check, once; nothing before a check.
std::optional<bool> TakeResult();

} // namespace Platform::Companion::CheckForUpdate
