/*
 * Reads a file through ReadInput and hands its bytes to WriteZFile, with status 2 for a wrong
 * argument count and 1 for a failed read or write.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/ZWriter.h"

#include <cstdio>
#include <string>

// srtool z <file> [<out-file>]: the out file defaults to <file>.z
int RunCompress(int argc, char** argv)
{
  if (argc != 2 && argc != 3)
    return 2;
  const std::string in = argv[1];
  const std::string out = argc == 3 ? argv[2] : in + ".z";

  std::string data;
  if (!ReadInput("z", in.c_str(), data))
    return 1;
  std::string error;
  if (!Tools::WriteZFile(out, data.data(), data.size(), error)) {
    std::fprintf(stderr, "srtool z: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
