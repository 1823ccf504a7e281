/*
 * Probes a set of hosts by timing TCP connects, each on its own thread, and answers from the
 * results whether and how fast the network is reached. SetHosts builds the pingers and StartRound
 * asks each for a check; its thread then resolves the host, tries the addresses in small steps and
 * publishes the answer through Finish. Callers and threads share just the atomic fields, while the
 * addresses, index and socket belong to the running thread. The list of pingers itself has no
 * lock.
 */
#include "Src/Currency/ovHostPinger.h"

#include "Currency/Sender.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Wait.h"

#include <algorithm>

namespace Ovenfly::Currency {
namespace {

std::vector<std::unique_ptr<CHostPinger::Pinger>>& Pingers()
{
  static std::vector<std::unique_ptr<CHostPinger::Pinger>> pingers;
  return pingers;
}

// Whole seconds, so the time-outs compared with it are just as coarse.
int64_t NowSeconds() { return Platform::System::WallClockMicroseconds() / 1000000; }

} // namespace

CHostPinger::Pinger::Pinger(std::string host)
{
  SetName("HostPinger");
  const currency::Sender::SHostPort parsed = currency::Sender::ParseAddress(host);
  m_host = parsed.host;
  m_port = host.find(':') == std::string::npos ? "80" : parsed.port;
}

CHostPinger::Pinger::~Pinger()
{
  // The flag comes first so that Run ends at its next step instead of finishing the check.
  m_stop.store(true);
  // Run reads this object's fields.
  Stop();
}

bool CHostPinger::Pinger::HasCheckedLongerThan(int64_t now, uint32_t milliseconds) const
{
  // With 5000 ms, a check started at second 100 is not over the limit at 105 but is at 106.
  return (now - m_checkStart.load()) * 1000 > int64_t(milliseconds);
}

void CHostPinger::Pinger::StartCheck()
{
  if (m_stop.load())
    return;
  const int64_t now = NowSeconds();
  const bool answered = m_answerReady.load();
  // A check that is still within its time-out is left to finish. The first call gets through
  // because m_answerReady starts out true.
  if (!answered && (!m_checking.load() || !IsTimedOut(now)))
    return;
  // Lets a thread that has ended be started again below.
  if (IsFinished())
    ClearRunning();
  if (!IsRunning() && !IsBusy())
    Start();
  // A check that timed out keeps its old start and goes on counting as timed out, so a slow host
  // cannot look fresh by being asked again.
  if (answered)
    m_checkStart.store(now);
  // An end asked of an earlier check does not reach this one.
  m_endCheck.store(false);
  m_answerReady.store(false);
  // Set last when starting from rest: the thread acts on this flag, and an answer it gave before
  // the store above would be wiped out.
  m_checking.store(true);
}

// Takes one small step per call, so that a stop or an end request is noticed between connect
// attempts. The wait at the end keeps an idle thread from spinning.
bool CHostPinger::Pinger::Run()
{
  if (m_stop.load()) {
    Finish(false);
    return false;
  }
  if (m_checking.load() && m_endCheck.exchange(false)) {
    Finish(false);
    return true;
  }
  if (m_checking.load()) {
    if (!m_addresses)
      Resolve();
    ConnectStep();
    return true;
  }
  Platform::System::Wait(10);
  return true;
}

void CHostPinger::Pinger::Resolve()
{
  m_checkStart.store(NowSeconds());
  m_addresses = Platform::Net::ResolveStream(m_host, m_port);
  // A failed lookup becomes an empty list. ConnectStep then finds no address and finishes
  // unreachable, whereas an unset list would make Run resolve again at each step.
  if (!m_addresses)
    m_addresses.emplace();
  m_current = -1;
}

void CHostPinger::Pinger::ConnectStep()
{
  using Platform::Net::SocketError;
  if (m_current < 0)
    m_current = 0;
  if (size_t(m_current) >= m_addresses->size()) {
    Finish(false);
    return;
  }
  const Platform::Net::SAddress& address = (*m_addresses)[size_t(m_current)];
  // Opened once per address, with the clock restarted, so time spent on addresses that failed is
  // not part of the ping. Later steps call Connect on the same socket to ask how it is getting on.
  if (!m_socket.IsOpen()) {
    m_connectStart = Platform::System::TickMilliseconds();
    if (!m_socket.Open(address)) {
      Finish(false);
      return;
    }
  }
  const SocketError error = m_socket.Connect(address);
  if (error == SocketError::WouldBlock || error == SocketError::Already || error == SocketError::TryAgain) {
    Platform::System::Wait(10);
    return;
  }
  if (error != SocketError::None && error != SocketError::IsConnected) {
    // A socket whose connect failed cannot be connected again here: the next
    // address gets a fresh one.
    m_socket.Close();
    ++m_current;
    if (size_t(m_current) >= m_addresses->size())
      Finish(false);
    return;
  }
  if (error == SocketError::IsConnected)
    Platform::System::Wait(10);
  const uint64_t elapsed = Platform::System::TickMilliseconds() - m_connectStart;
  const uint32_t timeout = m_timeout.load();
  // With a time-out of 5000, a connect after 120 ms gives ping 120 and reachable; one after 6100
  // ms is cut to 5000 and counts as unreachable.
  const uint32_t ping = uint32_t(std::min<uint64_t>(elapsed, timeout));
  m_pingTime.store(ping);
  Finish(ping < timeout);
}

void CHostPinger::Pinger::Finish(bool reachable)
{
  // The result is stored before the ready flag, so a reader that sees the flag finds the matching
  // answer, and the ready flag before m_checking is cleared, so the pinger does not look unsettled
  // in between.
  m_reachable.store(reachable);
  m_answeredOnce.store(true);
  m_answerReady.store(true);
  m_checking.store(false);
  m_addresses.reset();
  m_current = -1;
  m_socket.Close();
}

bool CHostPinger::Pinger::IsSettled(int64_t now) const
{
  if (m_answerReady.load())
    return true;
  return m_checking.load() && IsTimedOut(now);
}

bool CHostPinger::Pinger::IsAwaitingFirstAnswer(int64_t now) const
{
  return m_checking.load() && !m_answeredOnce.load() && !IsTimedOut(now);
}

// While a new check is within its time-out the previous answer still holds, so a round in progress
// does not look like a lost connection.
bool CHostPinger::Pinger::IsFreshReachable(int64_t now) const
{
  const bool stale = m_checking.load() && IsTimedOut(now);
  return m_reachable.load() && !stale;
}

void CHostPinger::SetHosts(const std::vector<std::string>& hosts)
{
  std::vector<std::unique_ptr<Pinger>>& pingers = Pingers();
  // Destroying the old pingers stops their threads. The new ones start with the default time-out,
  // so SetTimeout has to be called again after this.
  pingers.clear();
  for (const std::string& host : hosts)
    pingers.push_back(std::make_unique<Pinger>(host));
}

void CHostPinger::SetTimeout(uint32_t milliseconds)
{
  for (std::unique_ptr<Pinger>& pinger : Pingers())
    pinger->SetTimeout(milliseconds);
}

bool CHostPinger::AreChecksFinished()
{
  const int64_t now = NowSeconds();
  // Without hosts this is true, while IsReachable is false.
  return std::all_of(Pingers().begin(), Pingers().end(),
                     [now](const std::unique_ptr<Pinger>& pinger) { return pinger->IsSettled(now); });
}

bool CHostPinger::HoldForFirstAnswers()
{
  const int64_t now = NowSeconds();
  bool awaiting = false;
  for (const std::unique_ptr<Pinger>& pinger : Pingers()) {
    if (!pinger->IsAwaitingFirstAnswer(now))
      continue;
    awaiting = true;
    // Matters for time-outs above kFirstAnswerWaitMs: with 10000, a check begun at second 100 is
    // asked to end at 106. The pinger still counts as awaiting until its thread has acted on that.
    if (pinger->HasCheckedLongerThan(now, kFirstAnswerWaitMs))
      pinger->EndCheck();
  }
  return awaiting;
}

void CHostPinger::StartRound()
{
  for (const std::unique_ptr<Pinger>& pinger : Pingers())
    pinger->StartCheck();
}

bool CHostPinger::IsReachable()
{
  const int64_t now = NowSeconds();
  return std::any_of(Pingers().begin(), Pingers().end(),
                     [now](const std::unique_ptr<Pinger>& pinger) { return pinger->IsFreshReachable(now); });
}

uint32_t CHostPinger::GetPingTime()
{
  const int64_t now = NowSeconds();
  // The largest value, so any fresh ping replaces it; it is returned unchanged when no host is
  // reachable.
  uint32_t best = kNoPingTime;
  for (const std::unique_ptr<Pinger>& pinger : Pingers())
    if (pinger->IsFreshReachable(now))
      best = std::min(best, pinger->GetPingTime());
  return best;
}

const std::vector<std::unique_ptr<CHostPinger::Pinger>>& CHostPinger::GetPingers() { return Pingers(); }

} // namespace Ovenfly::Currency
