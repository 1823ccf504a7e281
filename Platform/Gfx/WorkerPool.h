#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Gfx {

// Spins while another thread that is awake finishes a step, for about what
// falling asleep and being woken would cost; false if ready() still fails.
template <class Ready>
bool SpinBriefly(Ready&& ready)
{
  const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(20);
  for (;;) {
    for (int i = 0; i < 32; ++i) {
      if (ready())
        return true;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (std::chrono::steady_clock::now() > until)
      return ready();
  }
}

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
  // Runs job(0) on the calling thread and job(i) on each worker i up to
  // helpers (all when negative) that wakes before job(0) returns; returns
  // when those have finished. The caller wakes worker 1 only, and each
  // worker joining wakes the next: a job that ends early wakes no more.
  void Run(const std::function<void(int)>& job, int helpers = -1);

private:
  // Each worker sleeps on its own condition, so that one is woken by name.
  struct Seat {
    std::condition_variable wake;
    uint64_t called = 0; // the last job's generation it was woken for
  };
  void Work(int index);

  std::mutex m_mutex;
  std::condition_variable m_done;
  std::unique_ptr<Seat[]> m_seats; // worker i's at i − 1
  const std::function<void(int)>* m_job = nullptr;
  uint64_t m_generation = 0;
  int m_helpers = 0; // workers the job may have
  std::atomic<int> m_running{0}; // workers inside the job, changed under m_mutex
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

// Steps of a job taken in turn by whichever threads are in it; Take returns
// once every step is done. A step taken is being run by a thread that is
// awake, so the wait is short: spent spinning, then asleep.
class SharedSteps {
public:
  explicit SharedSteps(size_t count) : m_count(count) {}
  template <class Step>
  void Take(Step&& step)
  {
    for (size_t i = m_next++; i < m_count; i = m_next++) {
      step(i);
      if (m_done.fetch_add(1, std::memory_order_acq_rel) + 1 == m_count) {
        std::lock_guard lock(m_mutex);
        m_allDone.notify_all();
      }
    }
    auto done = [this] { return m_done.load(std::memory_order_acquire) == m_count; };
    if (SpinBriefly(done))
      return;
    std::unique_lock lock(m_mutex);
    m_allDone.wait(lock, done);
  }

private:
  const size_t m_count;
  std::atomic<size_t> m_next{0}, m_done{0};
  std::mutex m_mutex;
  std::condition_variable m_allDone;
};

// Indices 0 to count − 1 shared out among the threads of a job: thread i
// takes from the front of the i-th of `threads` equal slices, then, once
// that is empty, from the back of the fullest other one. A thread's indices
// are neighbours, so what it keeps from one (row sums, rows in cache) serves
// the next, and the same index draws the same rows job after job; a thread
// that never joins leaves its slice to the others.
class NeighbourSteps {
public:
  explicit NeighbourSteps(int threads)
      : m_threads(static_cast<size_t>(std::max(threads, 1))), m_taken(new std::atomic<uint64_t>[m_threads]())
  {
  }
  // Thread `thread`'s next index below count (the same for every thread);
  // false when none is left.
  bool Next(size_t count, int thread, size_t& index)
  {
    const auto own = static_cast<size_t>(thread);
    if (own < m_threads && Take(own, count, true, index))
      return true;
    for (;;) {
      size_t fullest = m_threads, most = 0;
      for (size_t s = 0; s < m_threads; ++s) {
        const size_t left = Left(s, count, m_taken[s].load(std::memory_order_relaxed));
        if (left > most) {
          most = left;
          fullest = s;
        }
      }
      if (fullest == m_threads)
        return false;
      if (Take(fullest, count, false, index))
        return true;
    }
  }

private:
  // Per slice: the indices taken from its front (low half) and back (high).
  size_t Begin(size_t slice, size_t count) const { return slice * count / m_threads; }
  size_t Left(size_t slice, size_t count, uint64_t taken) const
  {
    const size_t size = Begin(slice + 1, count) - Begin(slice, count), used = (taken & 0xFFFFFFFFu) + (taken >> 32);
    return used < size ? size - used : 0;
  }
  bool Take(size_t slice, size_t count, bool front, size_t& index)
  {
    uint64_t taken = m_taken[slice].load(std::memory_order_relaxed);
    do {
      if (Left(slice, count, taken) == 0)
        return false;
    } while (!m_taken[slice].compare_exchange_weak(taken, taken + (front ? 1 : uint64_t{1} << 32),
                                                    std::memory_order_relaxed));
    index = front ? Begin(slice, count) + (taken & 0xFFFFFFFFu) : Begin(slice + 1, count) - 1 - (taken >> 32);
    return true;
  }

  const size_t m_threads;
  std::unique_ptr<std::atomic<uint64_t>[]> m_taken;
};

} // namespace Platform::Gfx
