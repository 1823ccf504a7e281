#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Net/Address.h"
#include "Platform/System/Clock.h"
#include "Src/Currency/ovHostPinger.h"

namespace {

using Ovenfly::Currency::CHostPinger;

Platform::Net::SAddress LoopbackAddress(uint16_t port)
{
  Platform::Net::SAddress address;
  address.family = AF_INET;
  auto* in = reinterpret_cast<sockaddr_in*>(&address.storage);
  in->sin_family = AF_INET;
  in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  in->sin_port = htons(port);
  address.length = sizeof(sockaddr_in);
  return address;
}

// A TCP listener on 127.0.0.1 at an ephemeral port; closed, its port is one
// nobody listens on.
class PingerLoopbackListener {
public:
  explicit PingerLoopbackListener(int backlog = 8)
  {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    const Platform::Net::SAddress any = LoopbackAddress(0);
    bind(m_fd, reinterpret_cast<const sockaddr*>(&any.storage), any.length);
    listen(m_fd, backlog);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&bound), &length);
    m_port = ntohs(bound.sin_port);
  }
  ~PingerLoopbackListener() { Close(); }
  void Close()
  {
    if (m_fd >= 0)
      close(m_fd);
    m_fd = -1;
  }
  void AcceptOne()
  {
    const int accepted = accept(m_fd, nullptr, nullptr);
    if (accepted >= 0)
      close(accepted);
  }
  std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
  Platform::Net::SAddress Address() const { return LoopbackAddress(m_port); }

private:
  int m_fd = -1;
  uint16_t m_port = 0;
};

// A loopback listener that never accepts, its one-place queue taken: a
// connection to it is neither made nor refused until the test accepts.
class BlackHoleListener {
public:
  BlackHoleListener() : m_queued(socket(AF_INET, SOCK_STREAM, 0))
  {
    const Platform::Net::SAddress address = m_listener.Address();
    connect(m_queued, reinterpret_cast<const sockaddr*>(&address.storage), address.length);
  }
  ~BlackHoleListener() { close(m_queued); }
  // Makes room: the next connection is made.
  void AcceptQueued() { m_listener.AcceptOne(); }
  std::string Host() const { return m_listener.Host(); }
  Platform::Net::SAddress Address() const { return m_listener.Address(); }

private:
  PingerLoopbackListener m_listener{0};
  int m_queued;
};

void StartAllChecks()
{
  for (const auto& pinger : CHostPinger::GetPingers())
    pinger->StartCheck();
}

// Waits (boundedly) for the probe threads' answers.
void AwaitChecks()
{
  for (int i = 0; i < 10000 && !CHostPinger::AreChecksFinished(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class HostPingerChecks : public ::testing::Test {
protected:
  void TearDown() override
  {
    CHostPinger::SetHosts({});
    Platform::Net::SetResolver(nullptr);
    Platform::System::SetWallClockSource(nullptr);
  }
};

TEST_F(HostPingerChecks, AFreshProbeIsAnsweredAndUnreachable)
{
  CHostPinger::SetHosts({"127.0.0.1:1", "localhost"});
  EXPECT_TRUE(CHostPinger::AreChecksFinished());
  EXPECT_FALSE(CHostPinger::IsReachable());
  EXPECT_EQ(CHostPinger::GetPingTime(), 0xFFFFFFFFu);
}

TEST_F(HostPingerChecks, ChecksAgainstLoopbackAnswerByWhetherSomeoneListens)
{
  struct Case {
    bool openListener;
    bool closedListener;
    bool reachable;
  };
  const std::vector<Case> cases = {{true, false, true}, {false, true, false}, {true, true, true}};
  for (const Case& c : cases) {
    PingerLoopbackListener open;
    PingerLoopbackListener closed;
    closed.Close();
    std::vector<std::string> hosts;
    if (c.closedListener)
      hosts.push_back(closed.Host());
    if (c.openListener)
      hosts.push_back(open.Host());
    CHostPinger::SetHosts(hosts);
    StartAllChecks();
    EXPECT_FALSE(CHostPinger::AreChecksFinished());
    AwaitChecks();
    ASSERT_TRUE(CHostPinger::AreChecksFinished());
    EXPECT_EQ(CHostPinger::IsReachable(), c.reachable) << hosts.size() << " hosts";
    if (c.reachable) {
      EXPECT_LT(CHostPinger::GetPingTime(), 5000u);
    } else {
      EXPECT_EQ(CHostPinger::GetPingTime(), 0xFFFFFFFFu);
    }
  }
}

// Runs of set frames hold their game time while a probe awaits its first
// answer; a later check, or one past its time-out, does not count.
TEST_F(HostPingerChecks, OnlyAProbesFirstCheckAwaitsItsFirstAnswer)
{
  std::mutex mutex;
  std::condition_variable changed;
  int entered = 0;
  int released = 0;
  // Each look-up waits until the test lets it end, unanswered.
  Platform::Net::SetResolver([&](const std::string&, const std::string&) -> std::optional<Platform::Net::AddressList> {
    std::unique_lock lock(mutex);
    const int number = ++entered;
    changed.notify_all();
    changed.wait(lock, [&] { return released >= number; });
    return std::nullopt;
  });
  auto awaitLookUp = [&](int number) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered >= number; });
  };
  auto release = [&](int number) {
    {
      std::lock_guard lock(mutex);
      released = number;
    }
    changed.notify_all();
    AwaitChecks();
  };
  std::atomic<int64_t> now{int64_t(1000000) * 1000000};
  Platform::System::SetWallClockSource([&now] { return now.load(); });

  CHostPinger::SetHosts({"first.invalid"});
  CHostPinger::SetTimeout(5000);
  EXPECT_FALSE(CHostPinger::HoldForFirstAnswers()) << "no check asked for yet";
  StartAllChecks();
  awaitLookUp(1);
  EXPECT_TRUE(CHostPinger::HoldForFirstAnswers());
  // Past the time-out the check counts as finished: nothing waits on it.
  now.store(now.load() + 6 * 1000000);
  EXPECT_FALSE(CHostPinger::HoldForFirstAnswers());
  now.store(now.load() - 6 * 1000000);
  release(1);
  EXPECT_FALSE(CHostPinger::HoldForFirstAnswers());

  StartAllChecks();
  awaitLookUp(2);
  EXPECT_FALSE(CHostPinger::AreChecksFinished());
  EXPECT_FALSE(CHostPinger::HoldForFirstAnswers()) << "a later check";
  release(2);
}

// A host that never completes a connection holds runs of set frames only
// until the first-answer wait, however long the time-out; its check then
// ends unreachable, and the next check is not ended with it.
TEST_F(HostPingerChecks, AFirstAnswerNeverCompletingIsAwaitedOnlyForTheFirstAnswerWait)
{
  BlackHoleListener blackHole;
  const int64_t second = 1000000;
  const int64_t start = int64_t(1000000) * second;
  std::atomic<int64_t> now{start};
  Platform::System::SetWallClockSource([&now] { return now.load(); });
  // The check's start is taken again as it resolves: the clock moves on
  // only after that.
  std::atomic<int> lookUps{0};
  Platform::Net::SetResolver([&](const std::string&, const std::string&) -> std::optional<Platform::Net::AddressList> {
    ++lookUps;
    return Platform::Net::AddressList{blackHole.Address()};
  });
  CHostPinger::SetHosts({blackHole.Host()});
  CHostPinger::SetTimeout(30000);
  StartAllChecks();
  for (int i = 0; i < 10000 && lookUps.load() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const int64_t wait = CHostPinger::kFirstAnswerWaitMs / 1000;
  now.store(start + wait * second);
  EXPECT_TRUE(CHostPinger::HoldForFirstAnswers()) << "within the wait";

  now.store(start + (wait + 1) * second);
  for (int i = 0; i < 10000 && CHostPinger::HoldForFirstAnswers(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(CHostPinger::HoldForFirstAnswers()) << "past the wait, within the 30 s time-out";
  EXPECT_TRUE(CHostPinger::AreChecksFinished());
  EXPECT_FALSE(CHostPinger::IsReachable());
  EXPECT_EQ(CHostPinger::GetPingTime(), 0xFFFFFFFFu);

  blackHole.AcceptQueued();
  StartAllChecks();
  AwaitChecks();
  EXPECT_TRUE(CHostPinger::IsReachable()) << "the next check connects";
}

TEST_F(HostPingerChecks, AHangingCheckCountsAsRunningForItsTimeout)
{
  std::mutex mutex;
  std::condition_variable changed;
  bool entered = false;
  bool released = false;
  Platform::Net::SetResolver([&](const std::string&, const std::string&) -> std::optional<Platform::Net::AddressList> {
    std::unique_lock lock(mutex);
    entered = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
    return std::nullopt;
  });
  std::atomic<int64_t> now{int64_t(1000000) * 1000000};
  Platform::System::SetWallClockSource([&now] { return now.load(); });
  const int64_t second = 1000000;

  CHostPinger::SetHosts({"hang.invalid"});
  CHostPinger::SetTimeout(30000);
  StartAllChecks();
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered; });
  }
  struct Moment {
    int64_t seconds;
    bool finished;
  };
  for (const Moment& moment : {Moment{0, false}, Moment{6, false}, Moment{30, false}, Moment{31, true}}) {
    now.store(int64_t(1000000) * second + moment.seconds * second);
    EXPECT_EQ(CHostPinger::AreChecksFinished(), moment.finished) << moment.seconds << " s";
    EXPECT_FALSE(CHostPinger::IsReachable());
  }
  // The default time-out gives up far sooner.
  CHostPinger::SetTimeout(5000);
  now.store(int64_t(1000000) * second + 6 * second);
  EXPECT_TRUE(CHostPinger::AreChecksFinished());

  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  // Back within the time-out, only the real answer settles the check.
  now.store(int64_t(1000000) * second);
  AwaitChecks();
  EXPECT_TRUE(CHostPinger::AreChecksFinished());
  EXPECT_FALSE(CHostPinger::IsReachable());
  EXPECT_EQ(CHostPinger::GetPingTime(), 0xFFFFFFFFu);
}

} // namespace
