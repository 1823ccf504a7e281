#pragma once
#include <string>

namespace Tools {

// Writes the program files (".cso") of the device's built-in programs (simple
// geometry, the simple shader, mesh renderers, environment cube, text view,
// screen blur) into folder, one per program, named after it.
bool WriteBuiltinProgramFiles(const std::string& folder, std::string& error);

} // namespace Tools
