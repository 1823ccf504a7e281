#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>

// Blocks the calling thread for a number of milliseconds (0 yields).
namespace Platform::System {

void Wait(unsigned milliseconds);

// Tests replace the wait so that code paced by the clock runs without real
// sleeping; an empty function restores the real one.
using WaitFunction = std::function<void(unsigned milliseconds)>;
void SetWaitFunction(WaitFunction function);

// A wait that another thread may cut short: once Wake is called, the current
// wait and every later one return at once, until Reset. With a test's wait
// function set, an unwoken wait goes through it.
class WakeableWait {
public:
  void Wait(unsigned milliseconds);
  void Wake();
  void Reset();

private:
  std::mutex m_mutex;
  std::condition_variable m_woken;
  bool m_bWoken = false;
};

} // namespace Platform::System
