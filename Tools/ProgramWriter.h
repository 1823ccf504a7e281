#pragma once
#include <string>

namespace Tools {

// Writes the program files (".cso") of the device's built-in simple-geometry
// programs into folder, one per program, named after it.
bool WriteBuiltinProgramFiles(const std::string& folder, std::string& error);

} // namespace Tools
