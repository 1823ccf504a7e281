#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform::Window {

// Work other threads hand to the UI thread, run in order by its pump.
class UiDispatcher {
public:
  // The calling thread becomes the UI thread.
  void BindToCurrentThread();
  bool IsUiThread() const;

  void Post(std::function<void()> work);
  // Returns once the work has run on the UI thread. False without running it
  // when called on the UI thread, which would wait for itself.
  bool PostAndWait(std::function<void()> work);
  // UI thread: runs what was posted, in order; answers how many ran. Work
  // that throws is logged and the rest still runs.
  int RunPosted();

private:
  mutable std::mutex m_lock;
  std::condition_variable m_ran;
  std::deque<std::function<void()>> m_queue;
  std::thread::id m_uiThread;
  unsigned long m_posted = 0;
  unsigned long m_done = 0;
};

} // namespace Platform::Window
