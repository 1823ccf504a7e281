/*
 * Looks up stream addresses for a host and port, either through getaddrinfo or through a
 * replacement function that SetResolver installs. The replacement is shared state behind a mutex,
 * and ResolveStream consults it on each call.
 */
#include "Platform/Net/Address.h"

#include <netdb.h>

#include <cstring>
#include <mutex>

namespace Platform::Net {
namespace {

std::mutex g_resolverMutex;
Resolver g_resolver;

std::optional<AddressList> SystemResolve(const std::string& host, const std::string& port)
{
  addrinfo hints{};
  hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
    return std::nullopt;
  AddressList list;
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    // The copy below goes into a fixed sockaddr_storage, so an entry that would not fit is passed
    // over.
    if (entry->ai_addrlen > sizeof(sockaddr_storage))
      continue;
    SAddress address;
    address.family = entry->ai_family;
    address.type = entry->ai_socktype;
    address.protocol = entry->ai_protocol;
    std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
    address.length = entry->ai_addrlen;
    list.push_back(address);
  }
  freeaddrinfo(found);
  if (list.empty())
    return std::nullopt;
  return list;
}

} // namespace

std::optional<AddressList> ResolveStream(const std::string& host, const std::string& port)
{
  // The function is copied under the lock and called after it is released, so a slow lookup does
  // not hold up SetResolver.
  Resolver replaced;
  {
    std::lock_guard lock(g_resolverMutex);
    replaced = g_resolver;
  }
  return replaced ? replaced(host, port) : SystemResolve(host, port);
}

void SetResolver(Resolver resolver)
{
  std::lock_guard lock(g_resolverMutex);
  g_resolver = std::move(resolver);
}

} // namespace Platform::Net
