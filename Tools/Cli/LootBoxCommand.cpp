/*
 * Parses a loot box description into a name and writes the skeleton text made for it; a bad
 * description leaves the output untouched.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/Spine/LootBoxSkeletons.h"

#include <cstdio>
#include <fstream>
#include <string>

// srtool lootbox <description> <out.json>
int RunLootBox(int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text;
  if (!ReadInput("lootbox", argv[1], text))
    return 1;
  std::string name, error;
  if (!Tools::ParseLootBoxDescription(text, name, error)) {
    std::fprintf(stderr, "srtool lootbox: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << Tools::LootBoxSkeletonText(name);
  // Flushing before the test brings out errors in buffered data.
  if (!out.flush()) {
    std::fprintf(stderr, "srtool lootbox: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
