#pragma once
#include <cstdint>

// A TCP socket bound to the port of 127.0.0.1 (never another address), or
// to an ephemeral one when port is 0, its port in port; throws when it
// cannot be had.
int BindLoopbackPort(uint16_t& port);

// A port of 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  uint16_t Port() const { return m_port; }

private:
  int m_fd = -1;
  uint16_t m_port = 0;
};
