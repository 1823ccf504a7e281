/*
 * Builds Spine skeletons as JSON from text descriptions. Each command hands its own kind to one
 * shared function, which reads the description, makes the JSON in memory and then writes it out.
 * The kind selects the skeleton and also names the command in messages.
 */
#include "Tools/Cli/Commands.h"
#include "Tools/Spine/DemoSkeletons.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// srtool <kind> <description> <out.json>
int WriteSkeleton(const char* kind, int argc, char** argv)
{
  if (argc != 3)
    return 2;
  std::string text, json, error;
  if (!ReadInput(kind, argv[1], text))
    return 1;
  // Done before the output is opened, so a bad description leaves an existing file as it was.
  if (!Tools::MakeDemoSkeleton(kind, text, json, error)) {
    std::fprintf(stderr, "srtool %s: %s: %s\n", kind, argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << json;
  // Flushing brings out errors still hidden in the buffer. A file that failed to open is caught
  // here too, since its stream is already in a failed state.
  if (!out.flush()) {
    std::fprintf(stderr, "srtool %s: cannot write %s\n", kind, argv[2]);
    return 1;
  }
  return 0;
}

} // namespace

// The kinds below equal the command names in srtool's table, so messages name the command that was
// typed.
int RunLootBox(int argc, char** argv) { return WriteSkeleton("lootbox", argc, argv); }
int RunNoodleBar(int argc, char** argv) { return WriteSkeleton("noodlebar", argc, argv); }
int RunGyroStand(int argc, char** argv) { return WriteSkeleton("gyrostand", argc, argv); }
int RunBakery(int argc, char** argv) { return WriteSkeleton("bakery", argc, argv); }
int RunSoupKitchen(int argc, char** argv) { return WriteSkeleton("soupkitchen", argc, argv); }
int RunSamovarCafe(int argc, char** argv) { return WriteSkeleton("samovarcafe", argc, argv); }
int RunCoffeeShop(int argc, char** argv) { return WriteSkeleton("coffeeshop", argc, argv); }
int RunDiner(int argc, char** argv) { return WriteSkeleton("diner", argc, argv); }
int RunEspressoBar(int argc, char** argv) { return WriteSkeleton("espressobar", argc, argv); }
int RunPancakeHouse(int argc, char** argv) { return WriteSkeleton("pancakehouse", argc, argv); }
int RunCarvery(int argc, char** argv) { return WriteSkeleton("carvery", argc, argv); }
int RunBentoShop(int argc, char** argv) { return WriteSkeleton("bentoshop", argc, argv); }
int RunFishShack(int argc, char** argv) { return WriteSkeleton("fishshack", argc, argv); }
int RunTaqueria(int argc, char** argv) { return WriteSkeleton("taqueria", argc, argv); }
int RunRiceBar(int argc, char** argv) { return WriteSkeleton("ricebar", argc, argv); }
int RunTutorial(int argc, char** argv) { return WriteSkeleton("tutorial", argc, argv); }
int RunInterior(int argc, char** argv) { return WriteSkeleton("interior", argc, argv); }
