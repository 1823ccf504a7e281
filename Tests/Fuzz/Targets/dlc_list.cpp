#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "RVS/Context/DLC.h"
#include "RVS/Context/Settings.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"
#include "Tests/Fuzz/Support/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Content lists as the device keeps them, read back at the first start as
// the DLC context does, then every listed file's address is worked out
// over every content server (without a session no transfer starts).
namespace {

struct DlcListReader {
  DlcListReader()
  {
    Platform::System::SetDataFolder(Fuzz::FolderOnDisk());
    Platform::System::FixInternetConnectionProfile(std::nullopt);
    utils = std::make_unique<RVS::Utils::Utils>();
    references.settings = &settings;
    references.utils = utils.get();
    references.console = &console;
    settings.SetReferences(references);
    console.SetReferences(references);
    settings.gameVersion = "1.0";
    // Warnings of every input would fill the output.
    console.SetOutput([](int, const char*) { return true; });
  }

  RVS::Context::Settings settings;
  RVS::Utils::BaseConsole console;
  std::unique_ptr<RVS::Utils::Utils> utils;
  RVS::Object::References references;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static DlcListReader reader;
  reader.utils->SetValue("RVS::DLC::DLC::1.0", std::string(reinterpret_cast<const char*>(data), size));
  RVS::Context::DLC dlc;
  dlc.SetReferences(reader.references);
  dlc.Restore();
  for (const std::string& name : {std::string("a.zip"), std::string("b")})
    if (const RVS::Context::DLCFile* file = dlc.FindFile(name))
      dlc.Download(*file, {}, 0);
  return 0;
}
