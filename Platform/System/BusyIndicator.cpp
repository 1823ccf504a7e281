#include "Platform/System/BusyIndicator.h"

#include "Platform/System/Log.h"

#include <atomic>

namespace Platform::System {
namespace {

std::atomic<bool> g_busy{false};

} // namespace

void SetBusyIndicator(bool busy)
{
  if (g_busy.exchange(busy) != busy)
    LogTagged("Busy", "%s", busy ? "shown" : "hidden");
}

bool IsBusyIndicatorShown() { return g_busy.load(); }

} // namespace Platform::System
