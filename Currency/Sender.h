#pragma once
#include "Platform/Net/Socket.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace currency {

// Carries the queued messages to the wallet server one at a time, each over
// a connection of its own, in steps that never block. Only the name
// resolution runs on a thread of its own.
class Sender {
public:
  enum EndKind : int {
    kEndClosed = 0,
    kEndSocketError = 1,
    kEndNoAnswer = 2,
    kEndTimedOut = 3,
  };

  class Delegate {
  public:
    virtual ~Delegate() = default;
    // False refuses the bytes and ends the message.
    virtual bool OnData(const char* bytes, size_t length) = 0;
    // Once for every message that leaves the queue.
    virtual void OnMessageEnded(int endKind) = 0;
  };

  struct SHostPort {
    std::string host;
    std::string port;
  };

  Sender(Delegate& delegate, std::string_view address);
  ~Sender();
  Sender(const Sender&) = delete;
  Sender& operator=(const Sender&) = delete;

  // Used from the next connection on; an open one is left alone.
  void SetAddress(std::string_view address);
  void Append(std::string message) { m_queue.push_back(std::move(message)); }
  void Poll();

  static SHostPort ParseAddress(std::string_view address);

private:
  bool EnsureConnected();
  void RequestResolution();
  bool TakeResolution();
  void NextAddress();
  void EndMessage(EndKind kind);
  void CloseSocket();
  // False ends the step: nothing more to read for now.
  bool ReceiveAll();
  void SendRest();
  void OnIoError(Platform::Net::SocketError error);
  void OnPendingError(Platform::Net::SocketError error);
  void ResolverMain();

  Delegate* m_delegate;
  std::deque<std::string> m_queue;
  size_t m_bytesSent = 0;
  Platform::Net::Socket m_socket;
  uint16_t m_events = 0;
  bool m_connected = false;
  bool m_ended = false;
  bool m_timeoutWarned = false;
  size_t m_messageBytes = 0;
  std::optional<uint64_t> m_messageStart;
  uint64_t m_connectStart = 0;

  Platform::Net::AddressList m_list;
  int m_current = -1;
  int m_lastGood = -1;
  std::optional<uint64_t> m_listTime;
  bool m_awaitingResolution = false;
  bool m_dataReceived = false;

  // Shared with the resolver thread. A resolution of an address that
  // SetAddress has replaced since is dropped by its generation.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  SHostPort m_address;
  uint64_t m_generation = 0;
  std::optional<Platform::Net::AddressList> m_resolved;
  bool m_resolveRequested = true;
  bool m_resolvedReady = false;
  bool m_running = true;
  std::thread m_resolver;
};

} // namespace currency
