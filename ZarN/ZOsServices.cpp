#include "ZarN/ZOsServices.h"

#include "Platform/System/MessageBox.h"

#include <atomic>

namespace Zarn {
namespace {
std::atomic<bool> g_exitRequested{false};
}

bool ShowMessage(const char* text, const char* buttonLabel)
{
  return Platform::System::ShowMessageBox(nullptr, text, buttonLabel ? buttonLabel : "OK", nullptr) == 1;
}

void ExitApplication() { g_exitRequested.store(true); }
bool IsExitRequested() { return g_exitRequested.load(); }

} // namespace Zarn
