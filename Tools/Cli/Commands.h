#pragma once
#include <string>

// One subcommand of srtool. argv[0] is the subcommand's name. Returns the
// process status; usage errors return 2.
using CommandFunction = int (*)(int argc, char** argv);

struct SCommand {
  const char* name;
  const char* usage;   // arguments after the name
  const char* summary;
  CommandFunction run;
};

int RunPack(int argc, char** argv);
int RunCompress(int argc, char** argv);
int RunBmp(int argc, char** argv);
int RunMpt(int argc, char** argv);
int RunDctz(int argc, char** argv);
int RunJpg(int argc, char** argv);
int RunJpt(int argc, char** argv);
int RunWebp(int argc, char** argv);
int RunParticles(int argc, char** argv);
int RunOgg(int argc, char** argv);
int RunPrograms(int argc, char** argv);
int RunFont(int argc, char** argv);
int RunSheet(int argc, char** argv);
int RunGuest(int argc, char** argv);
int RunLootBox(int argc, char** argv);
int RunNoodleBar(int argc, char** argv);
int RunGyroStand(int argc, char** argv);
int RunBakery(int argc, char** argv);
int RunSoupKitchen(int argc, char** argv);
int RunSamovarCafe(int argc, char** argv);
int RunCoffeeShop(int argc, char** argv);
int RunDiner(int argc, char** argv);
int RunEspressoBar(int argc, char** argv);
int RunPancakeHouse(int argc, char** argv);
int RunCarvery(int argc, char** argv);
int RunBentoShop(int argc, char** argv);
int RunFishShack(int argc, char** argv);
int RunTaqueria(int argc, char** argv);
int RunRiceBar(int argc, char** argv);
int RunTutorial(int argc, char** argv);
int RunInterior(int argc, char** argv);

// Reads a whole input file; on failure prints "srtool <command>: cannot read
// <path>" and returns false.
bool ReadInput(const char* command, const char* path, std::string& contents);
