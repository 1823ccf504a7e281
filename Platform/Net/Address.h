#pragma once
#include <sys/socket.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Net {

// One resolved address with what a socket for it needs.
struct SAddress {
  int family = AF_UNSPEC;
  int type = SOCK_STREAM;
  int protocol = 0;
  sockaddr_storage storage{};
  socklen_t length = 0;
};

using AddressList = std::vector<SAddress>;

// Stream addresses of a host and a numeric port, of any family the machine
// has configured. Blocks while the system resolves; nullopt when nothing was
// found.
std::optional<AddressList> ResolveStream(const std::string& host, const std::string& port);

// Tests answer resolutions themselves; an empty function restores the
// system's resolver. Set it while no resolution runs.
using Resolver = std::function<std::optional<AddressList>(const std::string& host, const std::string& port)>;
void SetResolver(Resolver resolver);

} // namespace Platform::Net
