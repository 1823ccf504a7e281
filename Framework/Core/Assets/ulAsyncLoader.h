#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Platform/System/CriticalSection.h"
#include "ZarN/ZThread.h"

namespace Ulmara {

class CResourceBase;

// Runs the first half of resource loads (listeners' OnLoadBegin, then Load)
// on its own thread and hands the second half (Commit, OnLoadEnd) back to the
// game thread through ProcessLoaded. Every list and flag is guarded by the
// one lock; the thread never waits for it, it retries on its next step.
// Lock order: this lock before a resource's lock.
class CAsyncLoader : public CThread {
public:
  CAsyncLoader();
  ~CAsyncLoader() override;

  // Appends the resource to the queue unless one of the four lists holds it.
  void Enqueue(CResourceBase* resource);
  // Removes the resource from the queue only: one the thread has taken
  // finishes loading and is committed.
  void Cancel(CResourceBase* resource);
  bool IsQueued(CResourceBase* resource);

  bool Run() override;

  // Game thread: commits what the thread has loaded, in the order it finished.
  // Skips the frame when the lock is busy.
  void ProcessLoaded();
  // Game thread: loads what is queued alongside the thread, waits for the
  // thread's load in progress, then commits everything in the order it was
  // queued, without skipping. For runs in which a frame number must mean
  // the same moment every time.
  void FinishQueued();
  // While on, the thread takes nothing from the queue: FinishQueued makes
  // every load, so the game thread never sleeps on one the thread holds.
  void SetGameThreadLoads(bool on) { m_bGameThreadLoads = on; }
  // Game thread, after ProcessLoaded.
  void ClearDone();
  // Empties the queue, the loaded and the done lists, each in its own lock
  // hold; the resource being loaded is left alone.
  void Drain();

  bool IsIdle();
  bool IsQueueEmpty();
  bool IsDoneEmpty();

  // The manager holds the lock over a whole enqueue batch.
  void LockBatch();
  void UnlockBatch();
  Platform::System::CriticalSection& GetLock() { return m_lock; }

private:
  // Under the lock.
  void CommitLoaded();
  static bool Contains(const std::vector<CResourceBase*>& list, CResourceBase* resource);
  static void RemoveFirst(std::vector<CResourceBase*>& list, CResourceBase* resource);
  // One signal for both directions: work queued or committed wakes the thread,
  // a finished load wakes a game thread in FinishQueued. A waiter reads the
  // count before it looks at the lists, so a signal in between is not lost.
  void Signal();
  uint64_t SignalCount();
  void WaitForSignal(uint64_t seen, std::chrono::milliseconds limit);

  Platform::System::CriticalSection m_lock;
  std::vector<CResourceBase*> m_queue;
  std::vector<CResourceBase*> m_loading;
  std::vector<CResourceBase*> m_loaded;
  std::vector<CResourceBase*> m_done;
  // Taken from the queue and not yet committed, in the order taken.
  std::vector<CResourceBase*> m_taken;
  bool m_bLockHeld = false;
  // Written under the lock; the thread reads it without waiting for the lock.
  std::atomic<bool> m_bIdle{true};
  std::atomic<bool> m_bGameThreadLoads{false};
  std::mutex m_signalMutex;
  std::condition_variable m_signal;
  uint64_t m_signalCount = 0;
};

} // namespace Ulmara
