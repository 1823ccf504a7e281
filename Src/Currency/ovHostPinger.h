#pragma once
#include "Platform/Net/Address.h"
#include "Platform/Net/Socket.h"
#include "ZarN/ZThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ovenfly::Currency {

// Whether the device reaches the internet, and how fast: one probe per
// well-known host, each timing a TCP connect on a thread of its own. A host
// may name its port ("host:port"); without one it is 80.
class CHostPinger {
public:
  static constexpr uint32_t kNoPingTime = 0xFFFFFFFFu;

  class Pinger : public CThread {
  public:
    explicit Pinger(std::string host);
    ~Pinger() override;

    void StartCheck();
    bool Run() override;

    void SetTimeout(uint32_t milliseconds) { m_timeout.store(milliseconds); }
    // Answered, or checking for longer than the time-out.
    bool IsSettled(int64_t now) const;
    // Checking within the time-out, with no answer from any check before.
    bool IsAwaitingFirstAnswer(int64_t now) const;
    // The running check ends unreachable at the thread's next step.
    void EndCheck() { m_endCheck.store(true); }
    bool HasCheckedLongerThan(int64_t now, uint32_t milliseconds) const;
    // The last answer, unless a check older than the time-out replaced it.
    bool IsFreshReachable(int64_t now) const;
    uint32_t GetPingTime() const { return m_pingTime.load(); }

  private:
    bool IsTimedOut(int64_t now) const { return HasCheckedLongerThan(now, m_timeout.load()); }
    void Resolve();
    void ConnectStep();
    void Finish(bool reachable);

    std::string m_host;
    std::string m_port;
    // Seconds since 1970.
    std::atomic<int64_t> m_checkStart{0};
    std::atomic<uint32_t> m_pingTime{kNoPingTime};
    std::atomic<uint32_t> m_timeout{5000};
    std::atomic<bool> m_checking{false};
    std::atomic<bool> m_answerReady{true};
    std::atomic<bool> m_reachable{false};
    std::atomic<bool> m_answeredOnce{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_endCheck{false};
    uint64_t m_connectStart = 0;
    std::optional<Platform::Net::AddressList> m_addresses;
    int m_current = -1;
    Platform::Net::Socket m_socket;
  };

  // Replaces every probe; their threads start with their first check. Not
  // while another thread queries the set.
  static void SetHosts(const std::vector<std::string>& hosts);
  static void SetTimeout(uint32_t milliseconds);
  // Every pinger starts a check unless its running one is still fresh.
  static void StartRound();
  static bool AreChecksFinished();
  // Whether some pinger still waits for its first answer, which runs of set
  // frames hold their game time for. A first check unanswered after kFirstAnswerWaitMs is
  // ended unreachable, as its time-out would end it later: a host that
  // never completes a connection holds the run a few seconds, not the
  // whole time-out, and the run sees the same probes on every machine.
  static constexpr uint32_t kFirstAnswerWaitMs = 5000;
  static bool HoldForFirstAnswers();
  static bool IsReachable();
  static uint32_t GetPingTime();
  static const std::vector<std::unique_ptr<Pinger>>& GetPingers();
};

} // namespace Ovenfly::Currency
