#pragma once
#include "Platform/Net/Address.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace Platform::Net {

// What a failed socket call means to its caller, whatever the system's code.
enum class SocketError {
  None,
  WouldBlock,  // not now: nothing to read, no room to send, connect in progress
  TryAgain,    // interrupted; call again
  Already,     // a connect is still in progress
  IsConnected, // a repeated connect found the connection made
  Invalid,
  Aborted,
  Reset,
  TimedOut,
  Refused,
  Unreachable,
  Other,
};

// Event bits of a poll. Error and hang-up are reported whether asked or not.
enum PollEvent : uint16_t {
  kPollReadable = 1,
  kPollWritable = 2,
  kPollError = 4,
  kPollHangUp = 8,
};

struct SIoResult {
  size_t bytes = 0;
  SocketError error = SocketError::None;
};

// A non-blocking stream socket; it closes itself when destroyed.
class Socket {
public:
  Socket() = default;
  ~Socket() { Close(); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // A socket of the address's family, type and protocol that never blocks.
  bool Open(const SAddress& address);
  // None when the connection was made at once; WouldBlock while it is made.
  SocketError Connect(const SAddress& address);
  // The ready events among the asked ones, without waiting; nullopt when
  // the poll itself failed.
  std::optional<uint16_t> PollNow(uint16_t events);
  // bytes 0 without error: the peer closed its sending side.
  SIoResult Receive(char* buffer, size_t size);
  // A peer that has gone away is reported, never signalled.
  SIoResult Send(const char* bytes, size_t length);
  void ShutdownSending();
  // The error a failed connection left on the socket.
  SocketError PendingError();
  void Close();
  bool IsOpen() const { return m_fd >= 0; }

private:
  int m_fd = -1;
};

} // namespace Platform::Net
