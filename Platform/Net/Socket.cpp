/*
 * Wraps one non-blocking stream descriptor and translates errno values into SocketError. A
 * connection normally goes through Open, then Connect, then PollNow until the socket is writable,
 * then PendingError to learn how it ended. Receive and Send share FromCall, which yields either a
 * byte count or an error.
 */
#include "Platform/Net/Socket.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Platform::Net {
namespace {

SocketError FromErrno(int code)
{
  switch (code) {
  case 0: return SocketError::None;
  case EAGAIN:
#if EWOULDBLOCK != EAGAIN
  case EWOULDBLOCK:
#endif
  case EINPROGRESS: return SocketError::WouldBlock;
  case EINTR: return SocketError::TryAgain;
  case EALREADY: return SocketError::Already;
  case EISCONN: return SocketError::IsConnected;
  case EINVAL: return SocketError::Invalid;
  case ECONNABORTED: return SocketError::Aborted;
  // Sending after the peer reset the connection.
  case EPIPE:
  case ECONNRESET: return SocketError::Reset;
  case ETIMEDOUT: return SocketError::TimedOut;
  case ECONNREFUSED: return SocketError::Refused;
  case EHOSTUNREACH:
  case ENETUNREACH: return SocketError::Unreachable;
  default: return SocketError::Other;
  }
}

SIoResult FromCall(ssize_t result)
{
  // errno is read straight after the failed call, before another call can overwrite it.
  if (result < 0)
    return {0, FromErrno(errno)};
  return {size_t(result), SocketError::None};
}

} // namespace

bool Socket::Open(const SAddress& address)
{
  // Reopening first releases the descriptor already held, which would otherwise leak.
  Close();
  m_fd = socket(address.family, address.type | SOCK_NONBLOCK | SOCK_CLOEXEC, address.protocol);
  return m_fd >= 0;
}

SocketError Socket::Connect(const SAddress& address)
{
  if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0)
    return SocketError::None;
  // On a non-blocking socket EINPROGRESS is the usual answer here, and it comes back as
  // WouldBlock.
  return FromErrno(errno);
}

std::optional<uint16_t> Socket::PollNow(uint16_t events)
{
  pollfd entry{m_fd, 0, 0};
  if (events & kPollReadable)
    entry.events |= POLLIN;
  if (events & kPollWritable)
    entry.events |= POLLOUT;
  // The zero timeout makes poll return at once; no ready event gives 0, not nullopt.
  if (poll(&entry, 1, 0) < 0)
    return std::nullopt;
  uint16_t ready = 0;
  if (entry.revents & POLLIN)
    ready |= kPollReadable;
  if (entry.revents & POLLOUT)
    ready |= kPollWritable;
  if (entry.revents & (POLLERR | POLLNVAL))
    ready |= kPollError;
  if (entry.revents & POLLHUP)
    ready |= kPollHangUp;
  return ready;
}

SIoResult Socket::Receive(char* buffer, size_t size) { return FromCall(recv(m_fd, buffer, size, 0)); }

// MSG_NOSIGNAL turns SIGPIPE into EPIPE, which FromErrno reports as Reset.
SIoResult Socket::Send(const char* bytes, size_t length) { return FromCall(send(m_fd, bytes, length, MSG_NOSIGNAL)); }

void Socket::ShutdownSending() { shutdown(m_fd, SHUT_WR); }

SocketError Socket::PendingError()
{
  int code = 0;
  socklen_t length = sizeof(code);
  // Reading SO_ERROR also clears it, so a second call can return None.
  if (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &code, &length) != 0)
    return FromErrno(errno);
  return FromErrno(code);
}

void Socket::Close()
{
  if (m_fd >= 0)
    close(m_fd);
  // Resetting to -1 lets Close run again, as the destructor does, without closing a reused
  // descriptor number.
  m_fd = -1;
}

} // namespace Platform::Net
