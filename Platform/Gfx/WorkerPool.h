#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Gfx {

// A fixed set of threads that run one job at a time, each with its own
// index; the calling thread takes index 0. Jobs share out their work
// through counters, so job(0) alone finishes it: workers that wake late
// (a sleeping core can take longer to wake than the work takes) join while
// the caller is still at it, and the caller never waits for those that
// have not joined.
class WorkerPool {
public:
  explicit WorkerPool(int size);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int Size() const { return static_cast<int>(m_threads.size()) + 1; }
  // Runs job(0) on the calling thread and job(i) on each worker i that
  // wakes before job(0) returns; returns when those have finished. Only
  // helpers workers are woken (all when negative): a small job pays for no
  // more wake-ups than it can use.
  void Run(const std::function<void(int)>& job, int helpers = -1);

private:
  void Work(int index);

  std::mutex m_mutex;
  std::condition_variable m_wake, m_done;
  const std::function<void(int)>* m_job = nullptr;
  uint64_t m_generation = 0;
  int m_running = 0; // workers inside the job
  int m_openSeats = 0; // workers that may still join it
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

} // namespace Platform::Gfx
