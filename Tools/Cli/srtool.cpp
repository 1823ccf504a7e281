// srtool: writers for the game's own file formats, one subcommand each.
#include "Tools/Cli/Commands.h"

#include <cstdio>
#include <cstring>

namespace {

// To add a writer, implement its Run function in its own file here and list
// it below.
const SCommand kCommands[] = {
    {"pack", "[--version V] <folder> <out-base-path>",
     "packs a folder into <out-base-path>.PK2 and .P00...", RunPack},
    {"z", "<file> [<out-file>]", "compresses a file into its .z form", RunCompress},
    // Image sources: an SVG file (at its own pixel size), a netpbm file (P3,
    // P6, or P7 with RGB or RGB_ALPHA) or solid:WxH:RRGGBBAA.
    {"bmp", "[--bits 8|24|32] [--top-down] <source> <out.bmp>",
     "writes an uncompressed bitmap (8 bits: at most 256 colours)", RunBmp},
    {"mpt", "[--version 0x100|0x101] [--entry RGBA|RGBZ|RGBS|DCTZ|DXT1|DXT5]... [--mipmaps] <source> <out.mpt>",
     "writes an MPT container with the entries in the given order (default RGBS)", RunMpt},
    {"dctz", "[--version 0x100..0x103] [--no-alpha] <source> <out.dctz>", "writes a DCTZ picture", RunDctz},
    {"jpg", "[--quality 1..100] <source> <out.jpg>", "writes a JPEG of the colour", RunJpg},
    {"jpt", "[--quality 1..100] [--jpeg-alpha] [--no-extension] <source> <out.jpt>",
     "writes a JPEG colour image with its alpha (zlib unless --jpeg-alpha)", RunJpt},
    {"webp", "[--lossless | --quality 0..100] <source> <out.webp>", "writes a WebP picture", RunWebp},
    {"particles", "<description.txt> <out.ptc>", "builds a particle file from its text description",
     RunParticles},
    {"ogg", "<description.txt> <out.ogg>", "builds an Ogg Vorbis sound from its text description of notes", RunOgg},
    {"programs", "<out-folder>", "writes the program files of the built-in simple-geometry programs", RunPrograms},
    {"font", "<description> <out.fnt | out.vefo>",
     "bakes a bitmap font, or a vector font for a .vefo output, from an outline font (face, size, characters; see "
     "Tools/Font/FontBaker.h)",
     RunFont},
    {"sheet", "[--columns N] [--skip <same.png>] <out.png> <picture.png>[=<label>]...",
     "lays pictures out side by side at half size, each under its label; pictures equal to <same.png> are left out",
     RunSheet},
    {"guest", "<description> <out.json>",
     "writes the guests' Spine skeleton with one skin per look of the description (see Tools/Spine/GuestSkeleton.h)",
     RunGuest},
    {"lootbox", "<description> <out.json>",
     "writes one of the loot-box screen's Spine skeletons: wheel, box or card (see Tools/Spine/LootBoxSkeletons.h)",
     RunLootBox},
    {"noodlebar", "<description> <out.json>",
     "writes one of restaurant 24's Spine skeletons: the wok's noodles (see Tools/Spine/NoodleBarSkeletons.h)",
     RunNoodleBar},
    {"gyrostand", "<description> <out.json>",
     "writes one of restaurant 27's Spine skeletons: the wrapper's wrap (see Tools/Spine/GyroStandSkeletons.h)",
     RunGyroStand},
    {"bakery", "<description> <out.json>",
     "writes one of restaurant 29's Spine skeletons: pin or ball (see Tools/Spine/BakerySkeletons.h)", RunBakery},
    {"soupkitchen", "<description> <out.json>",
     "writes one of restaurant 28's Spine skeletons: the milk machine's tank (see Tools/Spine/SoupKitchenSkeletons.h)",
     RunSoupKitchen},
    {"samovarcafe", "<description> <out.json>",
     "writes one of restaurant 35's Spine skeletons: teapot, valve or cup (see Tools/Spine/SamovarCafeSkeletons.h)",
     RunSamovarCafe},
    {"coffeeshop", "<description> <out.json>",
     "writes one of restaurant 33's Spine skeletons: scoop, work, pour or drink (see Tools/Spine/CoffeeShopSkeletons.h)",
     RunCoffeeShop},
    {"diner", "<description> <out.json>",
     "writes one of restaurant 25's Spine skeletons: the soda machine's filling (see Tools/Spine/DinerSkeletons.h)",
     RunDiner},
    {"espressobar", "<description> <out.json>",
     "writes one of restaurant 21's Spine skeletons: the iced coffee machine's belt (see Tools/Spine/EspressoBarSkeletons.h)",
     RunEspressoBar},
    {"pancakehouse", "<description> <out.json>",
     "writes one of restaurant 23's Spine skeletons: the griddle's pancake or the boiler's lid (see Tools/Spine/PancakeHouseSkeletons.h)",
     RunPancakeHouse},
    {"carvery", "<description> <out.json>",
     "writes one of restaurant 18's Spine skeletons: oven door, log or slicer (see Tools/Spine/CarverySkeletons.h)",
     RunCarvery},
    {"bentoshop", "<description> <out.json>",
     "writes one of restaurant 20's Spine skeletons: the wrapper's wrap or the ice shaver's cup (see Tools/Spine/BentoShopSkeletons.h)",
     RunBentoShop},
    {"fishshack", "<description> <out.json>",
     "writes one of restaurant 19's Spine skeletons: the wrapper's wrap (see Tools/Spine/FishShackSkeletons.h)",
     RunFishShack},
    {"taqueria", "<description> <out.json>",
     "writes one of restaurant 32's Spine skeletons: the ginger-ale tap's glass or jar (see Tools/Spine/TaqueriaSkeletons.h)",
     RunTaqueria},
    {"ricebar", "<description> <out.json>",
     "writes one of restaurant 36's Spine skeletons: the gyoza cooker's pan or flame (see Tools/Spine/RiceBarSkeletons.h)",
     RunRiceBar},
    {"tutorial", "<description> <out.json>",
     "writes one of the tutorials' Spine skeletons: the girl beside the tutorial box or the gesture hints' pointing hand (see Tools/Spine/TutorialSkeletons.h)",
     RunTutorial},
    {"interior", "<description> <out.json>",
     "writes one of the interior information's Spine skeletons: the completion pie (see Tools/Spine/InteriorSkeletons.h)",
     RunInterior},
};

// The caller picks the stream: help that was asked for goes to stdout, where it can be piped, and
// help after a mistake goes to stderr. The text comes from the command table, so a new row appears
// here without further work.
void PrintUsage(std::FILE* out)
{
  std::fprintf(out, "usage: srtool <command> [arguments]\n\ncommands:\n");
  // A command takes two lines, its name with its arguments and then the summary, indented further.
  // The strings are passed as arguments and not as the format, so a percent sign in them would
  // print as it stands.
  for (const SCommand& c : kCommands)
    std::fprintf(out, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
}

} // namespace

// Finds the command named by the first argument in the table and runs it. The exit status is 0 for
// help, 2 when the command is missing or unknown, and otherwise whatever the command returned.
int main(int argc, char** argv)
{
  // This has to come before argv[1] is compared below, since without arguments argv[1] is a null
  // pointer or does not exist.
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  // Checked ahead of the table, so a table row named "help" could not be reached.
  if (!std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  // Names are compared whole and with their case: "Bmp" or "bm" does not find "bmp". The first
  // match wins, so a second row of the same name would stay unused.
  for (const SCommand& c : kCommands)
    if (!std::strcmp(argv[1], c.name)) {
      // The command sees itself as argv[0] and its own arguments from argv[1] on. For "srtool
      // particles a.txt b.ptc" argc goes from 4 to 3, which is why a command with two arguments
      // tests for argc != 3.
      const int status = c.run(argc - 1, argv + 1);
      // Status 2 is reserved for a wrong call: a command returns it without printing anything and
      // its usage line is added here. A command that fails for another reason must return a
      // different status and print its own message, or the user would be shown the usage instead
      // of the cause.
      if (status == 2)
        std::fprintf(stderr, "usage: srtool %s %s\n", c.name, c.usage);
      // Passed on unchanged, so scripts can tell a wrong call from a failed one.
      return status;
    }
  // Reached when no row matched. The message comes before the list of commands, and both go to
  // stderr to keep stdout free of them.
  std::fprintf(stderr, "srtool: unknown command \"%s\"\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
