#pragma once
#include "Tests/Common/LoopbackPort.h"
#include "Platform/Net/Address.h"
#include "Tools/WalletWireWriter.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A wallet server on 127.0.0.1 for the transport and client tests: it reads
// each connection's message to its end, asks its plan what to send back,
// and closes the connection unless the plan stalls it.
struct SServedMessage {
  std::string bytes;
  // The server's address the connection came in on, as "127.0.0.x".
  std::string local;
  // In the order the message carries them.
  std::vector<std::string> requestIds;
};

struct SServerReply {
  std::string bytes;
  // One byte per send.
  bool trickle = false;
  // Keep the connection open after the bytes until the server stops.
  bool stall = false;
  // After the bytes, send filler until the client closes the connection.
  bool endless = false;
};

// The kind of each request object of a message ("login", "save", ...), in
// the order of their "request-id" fields: the last request header before it.
std::vector<std::string> WalletRequestKinds(const std::string& bytes);

class WalletTestServer {
public:
  using Plan = std::function<SServerReply(const SServedMessage&)>;

  // Until a plan is set, every request is answered in order, signed, at the
  // server time. Port 0 takes an ephemeral port. It also listens at that
  // port on each further loopback address given ("127.0.0.2", ...).
  WalletTestServer(std::string key, int64_t serverTime, uint16_t port = 0, std::vector<std::string> alsoOn = {});
  ~WalletTestServer();
  WalletTestServer(const WalletTestServer&) = delete;
  WalletTestServer& operator=(const WalletTestServer&) = delete;

  uint16_t Port() const { return m_port; }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
  void SetPlan(Plan plan);
  std::vector<SServedMessage> Messages() const;

  // An answer to the request at the server time, signed unless changed.
  Tools::SWalletResponse AnswerTo(const std::string& requestId) const;
  std::string Write(const Tools::SWalletResponse& answer) const { return Tools::WriteWalletResponse(answer, m_key); }
  // The requests of the message answered in order.
  std::string AnswerAll(const SServedMessage& message) const;

  // A loot box waiting on the server: a message carrying a "lootbox" "get"
  // is answered with its rewards (the reward JSON) and id until a "consume"
  // naming the box arrives. Replaces the plan.
  void ServeLootbox(std::string id, std::string rewards);
  int LootboxGets() const;
  int LootboxConsumes() const;

private:
  void Run();
  void Serve(int connection);
  void Accept(int listener);
  bool ReadMessage(int connection, std::string& bytes);

  std::string m_key;
  int64_t m_serverTime;
  int m_listener = -1;
  std::vector<int> m_alsoListeners;
  int m_stopPipe[2] = {-1, -1};
  uint16_t m_port = 0;
  mutable std::mutex m_mutex;
  Plan m_plan;
  std::vector<SServedMessage> m_messages;
  std::vector<int> m_stalled;
  struct SLootbox {
    std::string id;
    std::string rewards;
    int gets = 0;
    int consumes = 0;
  };
  SLootbox m_lootbox; // under the mutex
  std::thread m_thread;
};

namespace currency {
class Sender;
}

// The device's wall clock, in milliseconds since 1970, while a scope lives.
constexpr int64_t kWalletDeviceMs = 1700000000000;

// Replaces the monotonic tick (frozen at 0 until advanced), the wall clock
// and the resolver while it lives. Host names it was told of resolve to
// their lists, "127.0.0.1" to itself with the port; others fail.
class WalletNetScope {
public:
  WalletNetScope();
  ~WalletNetScope();
  void SetTick(uint64_t ms) { m_tick = ms; }
  void SetHost(const std::string& host, Platform::Net::AddressList list);
  // Resolutions beyond the first count wait until Hold(-1).
  void Hold(int count);
  int Answered();

private:
  std::optional<Platform::Net::AddressList> Resolve(const std::string& host, const std::string& port);

  std::atomic<uint64_t> m_tick{0};
  std::mutex m_mutex;
  std::condition_variable m_released;
  std::map<std::string, Platform::Net::AddressList> m_hosts;
  int m_allowed = -1;
  int m_resolutions = 0;
  int m_answered = 0;
};

// Lets held resolutions go on when the scope of a test ends.
class WalletResolutionHold {
public:
  WalletResolutionHold(WalletNetScope& scope, int count) : m_scope(&scope) { scope.Hold(count); }
  ~WalletResolutionHold() { m_scope->Hold(-1); }

private:
  WalletNetScope* m_scope;
};

// Polls the transport until the condition holds; false when it never did
// within a generous real time.
bool PumpWalletUntil(currency::Sender& sender, const std::function<bool()>& done);

// A loopback address (127.0.0.1 unless given) with the port, as a
// resolution gives it.
Platform::Net::SAddress WalletLoopbackAddress(uint16_t port, const char* ip = "127.0.0.1");

// A listener whose backlog is full and never accepted from, so that a
// further connection to it stays in progress.
class FullBacklogPort {
public:
  FullBacklogPort();
  ~FullBacklogPort();
  uint16_t Port() const { return m_port; }

private:
  int m_fd = -1;
  std::vector<int> m_fillers;
  uint16_t m_port = 0;
};
