#include "Platform/Companion/Registry.h"

#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/Offers.h"
#include "Platform/Companion/Parameters.h"
#include "Platform/Companion/Points.h"
#include "Platform/Companion/Shop.h"
#include "Platform/Companion/Twitter.h"
#include "Platform/System/Log.h"

#include <mutex>
#include <set>
#include <string>

namespace Platform::Companion {
namespace {

struct ClassEntry {
  std::string_view name;
  void (*activate)();
};

void NothingToReset() {}

// Classes whose stand-ins keep no state of their own activate as they are.
constexpr ClassEntry kClasses[] = {
  {"adsystem.impl.AdSystem", NothingToReset},
  {"adsystem.impl.Parameters", Parameters::Reset},
  {"adsystem.impl.Communicator", Shop::Activate},
  {"adsystem.impl.Offers", Offers::Activate},
  {"adsystem.impl.Points", Points::Activate},
  {"adsystem.impl.Events", NothingToReset},
  {"OvenflyCSharp.Facebook", Facebook::Activate},
  {"OvenflyCSharp.Twitter", Twitter::Activate},
  {"OvenflyCSharp.Utils", NothingToReset},
  {"OvenflyCSharp.CheckForUpdate", NothingToReset},
  {"OvenflyCSharp.MessageDialogExtensions", NothingToReset},
  {"OvenflyCSharp.WindowsStoreSystemInfo", NothingToReset},
  // The backend companion's objects are made one per use; no state to reset.
  {"RVS.UtilsCSharp", NothingToReset},
  {"RVS.RequestCSharp", NothingToReset},
  {"RVS.DownloaderCSharp", NothingToReset},
  {"RVS.AsyncHashCSharp", NothingToReset},
  {"RVS.TaskCSharp", NothingToReset},
};

std::mutex g_registryMutex;
std::set<std::string, std::less<>> g_activeClasses;

} // namespace

bool ActivateClass(std::string_view className)
{
  for (const ClassEntry& entry : kClasses) {
    if (entry.name != className)
      continue;
    entry.activate();
    std::lock_guard lock(g_registryMutex);
    g_activeClasses.emplace(className);
    return true;
  }
  System::LogTagged("Companion", "no class \"%.*s\"", int(className.size()), className.data());
  return false;
}

bool IsClassActive(std::string_view className)
{
  std::lock_guard lock(g_registryMutex);
  return g_activeClasses.find(className) != g_activeClasses.end();
}

void DeactivateAllClasses()
{
  std::lock_guard lock(g_registryMutex);
  g_activeClasses.clear();
}

} // namespace Platform::Companion
