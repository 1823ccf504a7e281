#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

// Paces a sink that has no device clock of its own: in real time, or in
// steps granted by a StepClock so tests decide exactly how much is mixed.
namespace Platform::Audio {

class StepClock {
public:
  // Lets the mixer produce this many more frames and returns once they are
  // written. Returns at once when no mixer is attached.
  void Advance(int frames);

private:
  friend class Pacer;
  void Attach(bool attached);
  int Take(int maxFrames, const std::atomic<bool>& interrupted);
  void Written(int frames);
  void Wake();

  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_attached = false;
  uint64_t m_granted = 0;
  uint64_t m_taken = 0;
  uint64_t m_written = 0;
};

class Pacer {
public:
  explicit Pacer(std::shared_ptr<StepClock> clock);

  void Start();
  void Stop();
  int WaitForRoom(int maxFrames);
  void Written(int frames);
  void Interrupt();

private:
  std::shared_ptr<StepClock> m_clock;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::atomic<bool> m_interrupted{false};
  uint64_t m_startNs = 0;
  uint64_t m_framesWritten = 0;
};

} // namespace Platform::Audio
