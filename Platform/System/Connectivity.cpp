#include "Platform/System/Connectivity.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace Platform::System {
namespace {

std::mutex g_connectivityMutex;
bool g_fixed = false;
std::optional<ConnectionProfile> g_fixedProfile;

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

// The kernel's routing tables: a route to everywhere (destination and
// prefix zero) that is up leads beyond the local networks.
bool HasDefaultRoute()
{
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line); // column names
  while (std::getline(v4, line)) {
    std::istringstream fields(line);
    std::string name, destination, gateway;
    unsigned flags = 0;
    if (fields >> name >> destination >> gateway >> std::hex >> flags && destination == "00000000" && (flags & 1u))
      return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, uses, references, flags, name;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> uses >> references >> flags >> name))
      continue;
    if (destination == std::string(32, '0') && prefix == "00" && name != "lo" && nextHop != std::string(32, '0'))
      return true;
  }
  return false;
}

} // namespace

std::optional<ConnectionProfile> GetInternetConnectionProfile()
{
  {
    std::lock_guard lock(g_connectivityMutex);
    if (g_fixed)
      return g_fixedProfile;
  }
  if (!HasRoutableInterface())
    return std::nullopt;
  return ConnectionProfile{HasDefaultRoute() ? NetworkConnectivityLevel::InternetAccess : NetworkConnectivityLevel::LocalAccess};
}

void FixInternetConnectionProfile(std::optional<ConnectionProfile> profile)
{
  std::lock_guard lock(g_connectivityMutex);
  g_fixed = true;
  g_fixedProfile = profile;
}

void UnfixInternetConnectionProfile()
{
  std::lock_guard lock(g_connectivityMutex);
  g_fixed = false;
  g_fixedProfile.reset();
}

} // namespace Platform::System
