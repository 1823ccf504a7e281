#include "Currency/Sender.h"

#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"

namespace currency {

namespace {

using Platform::Net::SocketError;

constexpr uint64_t kMessageLimitMs = 10000;
// More than any answer holds; read before its signature is checked.
constexpr size_t kMessageByteLimit = size_t(32) << 20;
// Read in one step at most, so the frames keep coming while an answer
// arrives. About what a socket holds: the step after the time limit reads
// what is already there.
constexpr size_t kStepByteLimit = size_t(256) << 10;
constexpr uint64_t kConnectLimitMs = 5000;
constexpr uint64_t kListLifetimeMs = 5000;
constexpr size_t kReceiveChunk = 256;
constexpr const char* kDefaultPort = "3100";

uint64_t Now() { return Platform::System::TickMilliseconds(); }

} // namespace

Sender::Sender(Delegate& delegate, std::string_view address) : m_delegate(&delegate), m_address(ParseAddress(address))
{
  m_resolver = std::thread([this] { ResolverMain(); });
}

Sender::~Sender()
{
  {
    std::lock_guard lock(m_mutex);
    m_running = false;
  }
  m_wake.notify_all();
  m_resolver.join();
}

Sender::SHostPort Sender::ParseAddress(std::string_view address)
{
  const size_t colon = address.rfind(':');
  if (colon == std::string_view::npos)
    return {std::string(address), kDefaultPort};
  SHostPort parsed;
  if (address.front() == '[' && colon > 0 && address[colon - 1] == ']')
    parsed.host = address.substr(1, colon - 2);
  else
    parsed.host = address.substr(0, colon);
  parsed.port = address.substr(colon + 1);
  return parsed;
}

void Sender::SetAddress(std::string_view address)
{
  {
    std::lock_guard lock(m_mutex);
    m_address = ParseAddress(address);
    ++m_generation;
    m_resolved.reset();
    m_resolvedReady = false;
    m_resolveRequested = true;
  }
  m_awaitingResolution = true;
  m_current = -1;
  m_wake.notify_all();
}

void Sender::ResolverMain()
{
  std::unique_lock lock(m_mutex);
  while (m_running) {
    while (m_resolveRequested && m_running) {
      const SHostPort address = m_address;
      const uint64_t generation = m_generation;
      lock.unlock();
      std::optional<Platform::Net::AddressList> list = Platform::Net::ResolveStream(address.host, address.port);
      lock.lock();
      if (generation != m_generation)
        continue;
      m_resolved = std::move(list);
      m_resolveRequested = false;
      m_resolvedReady = true;
    }
    m_wake.wait(lock, [this] { return !m_running || m_resolveRequested; });
  }
}

void Sender::RequestResolution()
{
  {
    std::lock_guard lock(m_mutex);
    if (m_resolvedReady || m_resolveRequested)
      return;
    m_resolveRequested = true;
  }
  m_wake.notify_all();
}

bool Sender::TakeResolution()
{
  std::lock_guard lock(m_mutex);
  if (!m_resolvedReady)
    return false;
  m_resolvedReady = false;
  m_list = m_resolved ? std::move(*m_resolved) : Platform::Net::AddressList();
  m_resolved.reset();
  return true;
}

bool Sender::EnsureConnected()
{
  if (m_socket.IsOpen())
    return true;
  if (!m_awaitingResolution && (m_list.empty() || !m_listTime || Now() - *m_listTime >= kListLifetimeMs)) {
    RequestResolution();
    m_awaitingResolution = true;
  }
  if (m_awaitingResolution && TakeResolution()) {
    m_listTime = Now();
    m_current = m_list.empty() ? -1 : 0;
    m_awaitingResolution = false;
    m_lastGood = -1;
    if (m_list.empty()) {
      EndMessage(kEndNoAnswer);
      return false;
    }
  }
  if (m_current < 0)
    return false;
  const Platform::Net::SAddress& address = m_list[size_t(m_current)];
  if (!m_socket.Open(address)) {
    CloseSocket();
    return false;
  }
  m_connectStart = Now();
  m_dataReceived = false;
  const SocketError error = m_socket.Connect(address);
  if (error != SocketError::None && error != SocketError::WouldBlock) {
    CloseSocket();
    NextAddress();
    return false;
  }
  m_events = Platform::Net::kPollWritable;
  return true;
}

void Sender::NextAddress()
{
  if (m_current < 0)
    return;
  ++m_current;
  if (m_current >= int(m_list.size()))
    m_current = m_lastGood >= 0 ? 0 : -1;
  // Every address has been tried. Without one that ever connected, the list
  // is used no more until a fresh resolution replaces it.
  if (m_current == m_lastGood || m_current < 0)
    EndMessage(kEndNoAnswer);
}

void Sender::EndMessage(EndKind kind)
{
  if (m_ended)
    return;
  m_bytesSent = 0;
  if (!m_queue.empty())
    m_queue.pop_front();
  m_ended = true;
  m_messageStart.reset();
  m_delegate->OnMessageEnded(kind);
}

void Sender::CloseSocket()
{
  m_socket.Close();
  m_events = 0;
}

void Sender::Poll()
{
  if (m_queue.empty() && m_events == 0)
    return;
  if (!m_messageStart) {
    m_connected = false;
    m_ended = false;
    m_messageStart = Now();
    m_timeoutWarned = false;
    m_messageBytes = 0;
  }
  if (!EnsureConnected())
    return;
  if (Now() - *m_messageStart > kMessageLimitMs) {
    // One more step, so an answer that is already here is still read.
    if (m_timeoutWarned) {
      CloseSocket();
      EndMessage(kEndTimedOut);
      return;
    }
    m_timeoutWarned = true;
  }
  const std::optional<uint16_t> ready = m_socket.PollNow(m_events);
  if (!ready)
    return;
  if (*ready == 0) {
    if (!m_connected && Now() - m_connectStart > kConnectLimitMs) {
      CloseSocket();
      NextAddress();
    }
    return;
  }
  // Error, hang-up and write-ready come together on a failed connection:
  // once the socket is closed the rest of the step has nothing to act on.
  if ((*ready & Platform::Net::kPollReadable) && !ReceiveAll())
    return;
  if (!m_socket.IsOpen()) {
    // The answer has ended; the hang-up that comes with it sends the next
    // message to the next address, so a host's addresses take turns.
    if (*ready & Platform::Net::kPollHangUp)
      NextAddress();
    return;
  }
  if (*ready & Platform::Net::kPollError)
    OnPendingError(m_socket.PendingError());
  if (m_socket.IsOpen() && (*ready & Platform::Net::kPollWritable))
    SendRest();
  if (!m_socket.IsOpen())
    return;
  if (*ready & Platform::Net::kPollHangUp) {
    CloseSocket();
    NextAddress();
    return;
  }
  if (!(*ready & (Platform::Net::kPollReadable | Platform::Net::kPollWritable))) {
    CloseSocket();
    EndMessage(kEndSocketError);
  }
}

bool Sender::ReceiveAll()
{
  char chunk[kReceiveChunk];
  size_t stepBytes = 0;
  while (m_socket.IsOpen()) {
    // The rest waits for the next step, which checks the message's time.
    if (stepBytes >= kStepByteLimit)
      return false;
    // A limit passing while this step reads ends it there; only the one
    // step after the limit reads on.
    if (!m_timeoutWarned && Now() - *m_messageStart > kMessageLimitMs)
      return false;
    const Platform::Net::SIoResult result = m_socket.Receive(chunk, sizeof(chunk));
    if (result.error == SocketError::WouldBlock)
      return false;
    if (result.error != SocketError::None) {
      OnIoError(result.error);
      continue;
    }
    if (result.bytes == 0) {
      const EndKind kind = m_dataReceived ? kEndClosed : kEndNoAnswer;
      CloseSocket();
      EndMessage(kind);
      break;
    }
    m_dataReceived = true;
    stepBytes += result.bytes;
    m_messageBytes += result.bytes;
    if (m_messageBytes > kMessageByteLimit) {
      Platform::System::LogTagged("wallet", "an answer longer than %zu bytes was refused", kMessageByteLimit);
      CloseSocket();
      EndMessage(kEndClosed);
      break;
    }
    if (!m_delegate->OnData(chunk, result.bytes)) {
      CloseSocket();
      EndMessage(kEndClosed);
    }
  }
  return true;
}

void Sender::SendRest()
{
  m_connected = true;
  m_lastGood = m_current;
  if (m_queue.empty())
    return;
  const std::string& message = m_queue.front();
  const Platform::Net::SIoResult result =
      m_socket.Send(message.data() + m_bytesSent, message.size() - m_bytesSent);
  if (result.error != SocketError::None) {
    OnIoError(result.error);
    return;
  }
  m_bytesSent += result.bytes;
  if (m_bytesSent == message.size()) {
    m_events = Platform::Net::kPollReadable;
    m_socket.ShutdownSending();
  }
}

void Sender::OnIoError(SocketError error)
{
  switch (error) {
  case SocketError::WouldBlock:
  case SocketError::TryAgain: return;
  case SocketError::Aborted: CloseSocket(); EndMessage(kEndNoAnswer); return;
  case SocketError::Reset: CloseSocket(); EndMessage(kEndClosed); return;
  case SocketError::TimedOut: CloseSocket(); EndMessage(kEndTimedOut); return;
  default: CloseSocket(); EndMessage(kEndSocketError); return;
  }
}

void Sender::OnPendingError(SocketError error)
{
  switch (error) {
  case SocketError::Refused:
  case SocketError::Aborted:
  case SocketError::Unreachable: CloseSocket(); NextAddress(); return;
  case SocketError::Reset: CloseSocket(); EndMessage(kEndClosed); return;
  case SocketError::TimedOut: CloseSocket(); EndMessage(kEndTimedOut); return;
  default: CloseSocket(); EndMessage(kEndSocketError); return;
  }
}

} // namespace currency
