#pragma once
#include "Platform/System/Wait.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Sleeps the calling thread for about a millisecond.
void SleepOneMillisecond();

// Base of every background worker. The body runs on a work item of the
// platform thread pool and calls Run until it answers false or the running
// flag is cleared. The flags are polled across threads, so they are atomic.
//
// The base destructor waits for the body, but by then the derived part is
// gone: a derived class whose Run uses its own fields stops the body in its
// own destructor first (Stop).
class CThread {
public:
  CThread() = default;
  virtual ~CThread();

  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // One step of work; true to be called again.
  virtual bool Run() = 0;

  // Starts the body and returns once it is running or has already ended.
  void Start();
  // Asks the body to end and waits until it has.
  void Stop();

  bool IsRunning() const { return m_running.load(); }
  bool IsBusy() const { return m_busy.load(); }
  bool IsFinished() const { return m_finished.load(); }
  // Asks the body to end without waiting.
  void ClearRunning()
  {
    m_running.store(false);
    m_pause.Wake();
  }

  // With delete on exit the body deletes the object when it ends; the owner
  // must not touch it once finished can be seen.
  void SetDeleteOnExit(bool deleteOnExit) { m_deleteOnExit.store(deleteOnExit); }
  // Below 0 low, 0 normal, above 0 high.
  void SetPriority(int priority) { m_priority = priority; }
  int GetPriority() const { return m_priority; }
  const char* GetName() const { return m_name; }

  // True when called from the thread running this object's body.
  bool IsBodyThread() const { return m_threadId.load() == std::this_thread::get_id(); }

protected:
  // Derived constructors name their thread ("LoadScreen", "CAsyncLoader").
  void SetName(const char* name);
  // Waits between steps of the body; asking the body to end cuts it short,
  // so that Stop does not wait out the pause.
  void Pause(unsigned milliseconds) { m_pause.Wait(milliseconds); }

  std::atomic<bool> m_running{false};
  std::atomic<bool> m_busy{false};
  std::atomic<bool> m_finished{true};
  std::atomic<bool> m_deleteOnExit{false};
  std::atomic<std::thread::id> m_threadId{};
  char m_name[28] = {};
  int m_priority = 0;

private:
  void ThreadBody();
  void WaitUntilFinished() const;

  // Start's handshake with the body: Start sets kStartWaiting, the body sets
  // kBodyEntered, Start answers kStartIdle, each under the mutex and with the
  // other woken. A self-deleting body frees the object only once Start has
  // let go of it.
  enum : int { kStartIdle, kStartWaiting, kBodyEntered };
  int m_startState = kStartIdle;
  // Also announce the body's end to WaitUntilFinished.
  mutable std::mutex m_startMutex;
  mutable std::condition_variable m_startChanged;
  Platform::System::WakeableWait m_pause;
};
