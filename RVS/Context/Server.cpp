#include "RVS/Context/Server.h"

namespace RVS::Context {

std::string Server::GetUrl() const
{
  std::string url = (secure ? "https://" : "http://") + host;
  if (port != 0)
    url.append(1, ':').append(std::to_string(port));
  if (!path.empty())
    url.append(1, '/').append(path);
  return url;
}

} // namespace RVS::Context
