/*
 * Reads a whole file into a string, byte for byte, and reports a file that cannot be opened on
 * stderr.
 */
#include "Tools/Cli/Commands.h"

#include <cstdio>
#include <fstream>
#include <iterator>

bool ReadInput(const char* command, const char* path, std::string& contents)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "srtool %s: cannot read %s\n", command, path);
    return false;
  }
  contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}
