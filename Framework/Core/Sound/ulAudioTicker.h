#pragma once
#include <condition_variable>
#include <mutex>

#include "ZarN/ZThread.h"

namespace Ulmara {

// Runs the engine's audio update 20 times a second, so streams keep playing
// while the game thread is busy loading.
class CAudioTicker : public CThread {
public:
  CAudioTicker();
  ~CAudioTicker() override;

  bool Run() override;
  // Clears the running flag and cuts the current wait short; returns at once.
  void RequestStop();
  // RequestStop, then waits 1 ms at a time until the body has ended.
  void StopAndWait();

  float m_fInterval = 0.05f; // seconds

private:
  std::mutex m_waitMutex;
  std::condition_variable m_wake;
};

} // namespace Ulmara
