#include "Tests/Common/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

int BindLoopbackPort(uint16_t& port)
{
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0)
      close(fd);
    throw std::runtime_error("no loopback port for a test server");
  }
  port = ntohs(address.sin_port);
  return fd;
}

RefusingPort::RefusingPort() { m_fd = BindLoopbackPort(m_port); }

RefusingPort::~RefusingPort() { close(m_fd); }
