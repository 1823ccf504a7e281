#pragma once
#include <string>

namespace Tools {

// Writes the program files (".cso") of the device's built-in programs (simple
// geometry, mesh renderers, environment cube) into folder, one per program,
// named after it.
bool WriteBuiltinProgramFiles(const std::string& folder, std::string& error);

} // namespace Tools
