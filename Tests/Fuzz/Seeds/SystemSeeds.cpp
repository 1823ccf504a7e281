/*
 * Runs the program's own writers in a scratch folder and takes the files they leave as seeds. Each
 * block creates its folder before writing. It removes the folder only once the seeds have been
 * taken from it.
 */
#include "Tests/Fuzz/Seeds/SeedList.h"

#include "Platform/System/DataFolder.h"
#include "Platform/System/LocalSettings.h"
#include "Tools/ProgramWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

SR_FUZZ_SEEDS(local_settings)
{
  const std::string folder = Fuzz::ScratchPath("settings") + "/";
  std::filesystem::create_directories(folder);
  Platform::System::SetDataFolder(folder);
  Platform::System::StoreLocalValue("Language", "en");
  Fuzz::Seed one = Fuzz::TakeFile(folder + "local-settings");
  Platform::System::StoreLocalValue("Language", "fr");
  Platform::System::StoreLocalValue("LastOfferPopupShownPriority", "3");
  // The key holds a tab and the value a backslash, a newline and a carriage return, so this seed
  // also covers control characters in stored text.
  Platform::System::StoreLocalValue("Odd\tkey", "a\\b\nc\rd");
  Fuzz::Seed several = Fuzz::TakeFile(folder + "local-settings");
  std::filesystem::remove_all(folder);
  return {one, several};
}

SR_FUZZ_SEEDS(program_file)
{
  const std::string folder = Fuzz::ScratchPath("programs");
  std::filesystem::create_directories(folder);
  std::string error;
  if (!Tools::WriteBuiltinProgramFiles(folder, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    // Ends the run with a failure code instead of returning an empty list.
    std::exit(1);
  }
  std::vector<Fuzz::Seed> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    seeds.push_back(Fuzz::TakeFile(entry.path().string()));
  std::filesystem::remove_all(folder);
  return seeds;
}
