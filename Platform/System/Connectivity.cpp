#include "Platform/System/Connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_mutex;
std::optional<bool> g_fixed;

bool HasRoutableInterface()
{
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    if (!entry->ifa_addr || (entry->ifa_flags & IFF_LOOPBACK))
      continue;
    const bool up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    const int family = entry->ifa_addr->sa_family;
    found = up && (family == AF_INET || family == AF_INET6);
  }
  freeifaddrs(list);
  return found;
}

} // namespace

bool IsInternetAvailable()
{
  {
    std::lock_guard lock(g_mutex);
    if (g_fixed)
      return *g_fixed;
  }
  return HasRoutableInterface();
}

void SetInternetAvailable(std::optional<bool> available)
{
  std::lock_guard lock(g_mutex);
  g_fixed = available;
}

} // namespace Platform::System
