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
  address.sin_port = htons(port);
  // A stand-in started again at its port is not held off by the last run's
  // closing connections.
  const int reuse = 1;
  if (fd >= 0 && port != 0)
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
  socklen_t length = sizeof(address);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (fd >= 0)
      close(fd);
    throw std::runtime_error("no loopback port for a test server");
  }
  // Port 0 goes in and, say, 40123 comes out, because getsockname reads back the port the kernel
  // chose.
  port = ntohs(address.sin_port);
  return fd;
}

// m_port is 0 from its initializer, so the kernel picks the port.
RefusingPort::RefusingPort() { m_fd = BindLoopbackPort(m_port); }

RefusingPort::~RefusingPort() { close(m_fd); }
