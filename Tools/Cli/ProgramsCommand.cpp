/*
 * Writes the built-in program files into a folder and turns the outcome into exit status 0, 1 or
 * 2.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/ProgramWriter.h"

#include <cstdio>
#include <string>

// srtool programs <out-folder>
int RunPrograms(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  std::string error;
  if (!Tools::WriteBuiltinProgramFiles(argv[1], error)) {
    std::fprintf(stderr, "srtool programs: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
