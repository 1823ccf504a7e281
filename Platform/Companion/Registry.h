#pragma once
#include <string_view>

// The companion component's runtime classes, activated by class name as the
// program names them; each activation resets that class's stand-in.
namespace Platform::Companion {

// False, with a log line, for a class the component does not have.
bool ActivateClass(std::string_view className);
bool IsClassActive(std::string_view className);
// Forgets every activation; a new run of the program starts from here.
void DeactivateAllClasses();

} // namespace Platform::Companion
