#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/ExtractZip.h"
#include "RVS/Utils/Utils.h"
#include "Tests/Fuzz/Support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

// Downloaded content archives, unpacked into "DLC/" of the local folder as
// the content download does. Whatever the archive holds, nothing may be
// written outside that folder.
namespace {

namespace fs = std::filesystem;

struct ZipUnpacker {
  ZipUnpacker()
  {
    Platform::System::SetDataFolder(Fuzz::FolderOnDisk());
    Platform::System::FixInternetConnectionProfile(std::nullopt);
    utils = std::make_unique<RVS::Utils::Utils>();
    RVS::Object::References references;
    references.utils = utils.get();
    references.console = &console;
    console.SetReferences(references);
    // Refused names of every input would fill the output.
    console.SetOutput([](int, const char*) { return true; });
  }

  std::set<std::string> TopLevel() const
  {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Fuzz::FolderOnDisk()))
      names.insert(entry.path().filename().string());
    return names;
  }

  RVS::Utils::BaseConsole console;
  std::unique_ptr<RVS::Utils::Utils> utils;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static ZipUnpacker unpacker;
  const std::string folder = Fuzz::FolderOnDisk() + "DLC";
  fs::remove_all(folder);
  fs::create_directories(folder + "/sub");
  Fuzz::PutFile("pack.zip", data, size);
  std::set<std::string> allowed = unpacker.TopLevel();
  RVS::Utils::ExtractZip(unpacker.console, "pack.zip", "DLC");
  for (const std::string& name : unpacker.TopLevel())
    if (!allowed.count(name))
      __builtin_trap();
  return 0;
}
