/*
 * Calls the engine's audio update on a thread of its own, then sleeps for the interval or until a
 * stop request wakes it.
 */
#include "Framework/Core/Sound/ulAudioTicker.h"

#include "ZarN/ZAudioController.h"

#include <chrono>
#include <thread>

namespace Ulmara {

CAudioTicker::CAudioTicker()
{
  SetName("CAudioTicker");
  SetPriority(0);
}

CAudioTicker::~CAudioTicker() { StopAndWait(); }

bool CAudioTicker::Run()
{
  Zarn::UpdateAudio();
  std::unique_lock<std::mutex> lock(m_waitMutex);
  m_wake.wait_for(lock, std::chrono::duration<float>(m_fInterval), [this] { return !IsRunning(); });
  return true;
}

void CAudioTicker::RequestStop()
{
  {
    // The flag is cleared under the mutex the wait uses, so the notify cannot fall between the
    // ticker's test of the flag and its sleep, which would cost a whole interval.
    std::lock_guard<std::mutex> lock(m_waitMutex);
    ClearRunning();
  }
  m_wake.notify_all();
}

void CAudioTicker::StopAndWait()
{
  RequestStop();
  while (!IsFinished())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace Ulmara
