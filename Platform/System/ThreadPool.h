#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::System {

enum class WorkItemPriority { Low, Normal, High };

// Runs work items on pooled threads. A work item may run for as long as it
// likes (it occupies one thread meanwhile): when no thread is idle a new one
// is started, up to the pool's limit. Items waiting for a thread are taken
// high priority first, in submission order within a priority.
//
// Waking a thread for an item never preempts the thread that submitted it
// (the game thread): on a busy processor the item starts at the next tick,
// on an idle one at once.
class ThreadPool {
public:
  explicit ThreadPool(size_t maxThreads);
  // Runs what is still queued, then joins every thread.
  ~ThreadPool();

  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void Submit(std::function<void()> work, WorkItemPriority priority);

  // The threads started so far (they are kept until the pool goes).
  size_t ThreadCount();

  // The process-wide pool; it lives until the process ends.
  static ThreadPool& Shared();

  // Called by a work item that has nothing left to do but return: its
  // thread counts as idle from now, so an item submitted in answer to what
  // the item has just published (a save finished, a task ended) reuses the
  // thread instead of starting another. Does nothing off a pool thread.
  static void WorkItemEnding();

private:
  void WorkerLoop();
  bool HasWork() const;
  std::function<void()> TakeWork();

  const size_t m_maxThreads;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_queues[3];
  std::vector<std::thread> m_threads;
  size_t m_idle = 0;
  bool m_stopping = false;
};

// Submits to the shared pool.
void RunAsync(std::function<void()> work, WorkItemPriority priority);

} // namespace Platform::System
