/*
 * Parses a guest description into looks and writes their skeleton text, opening the output only
 * after the parse succeeds.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/Spine/GuestSkeleton.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// srtool guest <description> <out.json>
int RunGuest(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("guest", argv[1], text))
    return 1;
  std::vector<std::string> looks;
  std::string error;
  if (!Tools::ParseGuestDescription(text, looks, error)) {
    std::fprintf(stderr, "srtool guest: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << Tools::GuestSkeletonText(looks);
  // A failed open shows here too, since the stream stays in its failed state.
  if (!out.flush()) {
    std::fprintf(stderr, "srtool guest: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
