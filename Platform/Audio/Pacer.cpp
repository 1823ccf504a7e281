/*
 * Tells a mixer when to produce its next block, either by the steady clock or by frames granted
 * through a StepClock. Each cycle is a WaitForRoom followed by a Written with the frames produced,
 * which moves the count the next wait is measured against. Start must come before the first wait,
 * and Interrupt releases a waiting mixer in both modes.
 */
#include "Platform/Audio/Pacer.h"

#include <algorithm>
#include <chrono>

#include "Platform/Audio/AudioEngine.h"

namespace Platform::Audio {
namespace {

uint64_t NowNs()
{
  using namespace std::chrono;
  return uint64_t(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

// How far real-time output may run ahead of the wall clock.
constexpr uint64_t kLeadFrames = kSampleRate / 50;

} // namespace

// With blocks of 512, Advance(1000) is taken as 512 and then 488, and returns once both are
// written. Detaching also ends the wait.
void StepClock::Advance(int frames)
{
  std::unique_lock lock(m_mutex);
  if (!m_attached || frames <= 0)
    return;
  m_granted += uint64_t(frames);
  const uint64_t target = m_granted;
  m_changed.notify_all();
  m_changed.wait(lock, [&] { return m_written >= target || !m_attached; });
}

void StepClock::Attach(bool attached)
{
  std::lock_guard lock(m_mutex);
  m_attached = attached;
  // Grants not yet used by a previous mixer are dropped.
  m_granted = m_taken = m_written;
  m_changed.notify_all();
}

int StepClock::Take(int maxFrames, const std::atomic<bool>& interrupted)
{
  std::unique_lock lock(m_mutex);
  // The flag lives in Pacer, outside this mutex, so a change to it is noticed only after Wake.
  m_changed.wait(lock, [&] { return m_granted > m_taken || interrupted.load(); });
  if (interrupted.load())
    return 0;
  const int frames = int(std::min<uint64_t>(uint64_t(maxFrames), m_granted - m_taken));
  m_taken += uint64_t(frames);
  return frames;
}

void StepClock::Written(int frames)
{
  std::lock_guard lock(m_mutex);
  m_written += uint64_t(frames);
  m_changed.notify_all();
}

void StepClock::Wake()
{
  // Taking the mutex keeps the notification from slipping in between Take's check of the flag and
  // its sleep.
  std::lock_guard lock(m_mutex);
  m_changed.notify_all();
}

Pacer::Pacer(std::shared_ptr<StepClock> clock) : m_clock(std::move(clock)) {}

void Pacer::Start()
{
  // Without this reset, a sink reopened after an interrupt would never give room again.
  m_interrupted = false;
  m_startNs = NowNs();
  m_framesWritten = 0;
  if (m_clock)
    m_clock->Attach(true);
}

void Pacer::Stop()
{
  if (m_clock)
    m_clock->Attach(false);
}

int Pacer::WaitForRoom(int maxFrames)
{
  if (m_clock)
    return m_clock->Take(maxFrames, m_interrupted);

  // Whole blocks only: waking for the few frames each moment makes due would
  // cost far more than mixing them.
  const uint64_t block = uint64_t(std::clamp<int>(maxFrames, 0, int(kLeadFrames)));
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (m_interrupted)
      return 0;
    const uint64_t due = (NowNs() - m_startNs) * kSampleRate / 1000000000ull + kLeadFrames;
    if (due >= m_framesWritten + block)
      return int(block);
    // After a first block of 512 written at time zero, 882 frames are due but 1024 are needed: a
    // wait for 142 frames, about 3.2 ms. The loop then checks again, as a wait may end early.
    const uint64_t waitNs = (m_framesWritten + block - due) * 1000000000ull / kSampleRate;
    m_wake.wait_for(lock, std::chrono::nanoseconds(waitNs));
  }
}

void Pacer::Written(int frames)
{
  m_framesWritten += uint64_t(frames);
  if (m_clock)
    m_clock->Written(frames);
}

void Pacer::Interrupt()
{
  {
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_wake.notify_all();
  }
  if (m_clock)
    m_clock->Wake();
}

} // namespace Platform::Audio
