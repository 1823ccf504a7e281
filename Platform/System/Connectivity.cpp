/*
 * Tells whether the machine is online from one of three sources, tried in order: an answer fixed
 * by FixInternetConnectionProfile, a connection to the loopback port named in the online settings,
 * and lastly the interfaces and routing tables. A probe text that cannot be used falls through to
 * the third source, while a usable probe that fails to connect is a final answer of no profile.
 * One mutex guards the fixed answer, the kept probe answer and the last text warned of.
 */
#include "Platform/System/Connectivity.h"

#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace Platform::System {
namespace {

std::mutex g_connectivityMutex;
// Kept apart from the profile because an empty g_fixedProfile is itself a valid fixed answer,
// namely no connection.
bool g_fixed = false;
std::optional<ConnectionProfile> g_fixedProfile;
std::string g_warnedProbe; // warned of once

bool HasRoutableInterface()
{
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0)
    return false;
  bool found = false;
  for (const ifaddrs* entry = list; entry && !found; entry = entry->ifa_next) {
    // ifa_addr may be null for an interface without an address. An interface has one entry per
    // address, so its link-layer entry is passed over by the family test below.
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
    // The flags column is hexadecimal, hence std::hex: "0003" reads as 3, whose lowest bit marks a
    // route that is up.
    if (fields >> name >> destination >> gateway >> std::hex >> flags && destination == "00000000" && (flags & 1u))
      return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream fields(line);
    std::string destination, prefix, source, sourcePrefix, nextHop, metric, uses, references, flags, name;
    if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> uses >> references >> flags >> name))
      continue;
    // The kernel may list a ::/0 entry on lo that only rejects traffic, so lo does not count.
    if (destination == std::string(32, '0') && prefix == "00" && name != "lo" && nextHop != std::string(32, '0'))
      return true;
  }
  return false;
}

// How long a connection to the probe may take: on this machine it is made
// or refused at once.
constexpr int kProbeWaitMs = 200;

// Whether a connection to the loopback "host:port" (an IPv6 host in
// brackets) can be made; nullopt when the text names no such address.
std::optional<bool> ProbeAnswers(const std::string& probe)
{
  // The last colon splits, since an IPv6 host holds colons itself: "[::1]:8080" gives "[::1]" and
  // "8080", and the brackets come off below.
  const size_t colon = probe.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == probe.size())
    return std::nullopt;
  std::string host = probe.substr(0, colon);
  const std::string port = probe.substr(colon + 1);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (!IsLoopbackHost(host) || port.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || !found)
    return std::nullopt;
  bool connected = false;
  for (const addrinfo* entry = found; entry && !connected; entry = entry->ai_next) {
    // Non-blocking, so a connection not made at once gives EINPROGRESS and the poll below bounds
    // the wait for each address.
    const int fd = socket(entry->ai_family, entry->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, entry->ai_protocol);
    if (fd < 0)
      continue;
    if (connect(fd, entry->ai_addr, entry->ai_addrlen) == 0) {
      connected = true;
    } else if (errno == EINPROGRESS) {
      pollfd wait{fd, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      // poll reports a refused connection as ready too, so only an SO_ERROR of 0 proves success.
      // On a timeout poll returns 0, which counts as no connection.
      connected = poll(&wait, 1, kProbeWaitMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                  error == 0;
    }
    close(fd);
  }
  freeaddrinfo(found);
  return connected;
}

// The game asks many times a frame: a connection is made at most every
// kProbeKeep, the last answer kept meanwhile.
constexpr auto kProbeKeep = std::chrono::milliseconds(250);
std::string g_probed;
std::optional<bool> g_probeAnswer;
std::chrono::steady_clock::time_point g_probedAt;

// The lock is held during the probe, so threads asking together share one attempt. Failures and
// nullopt are kept too: after a probe at 0 ms, a call at 100 ms gets the kept answer and one at
// 250 ms connects anew. A changed probe text is tried at once.
std::optional<bool> CachedProbeAnswer(const std::string& probe)
{
  std::lock_guard lock(g_connectivityMutex);
  const auto now = std::chrono::steady_clock::now();
  if (probe != g_probed || now - g_probedAt >= kProbeKeep) {
    g_probeAnswer = ProbeAnswers(probe);
    g_probed = probe;
    g_probedAt = now;
  }
  return g_probeAnswer;
}

} // namespace

std::optional<ConnectionProfile> GetInternetConnectionProfile()
{
  {
    // Released before CachedProbeAnswer, which takes the same non-recursive mutex.
    std::lock_guard lock(g_connectivityMutex);
    if (g_fixed)
      return g_fixedProfile;
  }
  if (const std::string probe = GetOnlineSettings().connectivityProbe; !probe.empty()) {
    if (const std::optional<bool> answers = CachedProbeAnswer(probe))
      return *answers ? std::optional(ConnectionProfile{NetworkConnectivityLevel::InternetAccess}) : std::nullopt;
    std::lock_guard lock(g_connectivityMutex);
    if (g_warnedProbe != probe)
      LogTagged("Online", "connectivityProbe \"%s\" is no port of this machine; the routes tell", probe.c_str());
    g_warnedProbe = probe;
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
