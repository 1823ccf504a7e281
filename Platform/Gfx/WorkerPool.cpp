#include "Platform/Gfx/WorkerPool.h"

namespace Platform::Gfx {

WorkerPool::WorkerPool(int size) : m_seats(std::make_unique<Seat[]>(static_cast<size_t>(std::max(size - 1, 0))))
{
  for (int i = 1; i < size; ++i)
    m_threads.emplace_back([this, i] { Work(i); });
}

WorkerPool::~WorkerPool()
{
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  for (size_t i = 0; i < m_threads.size(); ++i)
    m_seats[i].wake.notify_one();
  for (std::thread& t : m_threads)
    t.join();
}

void WorkerPool::Run(const std::function<void(int)>& job, int helpers)
{
  const int workers = static_cast<int>(m_threads.size());
  helpers = helpers < 0 ? workers : std::min(helpers, workers);
  if (helpers == 0) {
    job(0);
    return;
  }
  {
    std::lock_guard lock(m_mutex);
    m_job = &job;
    m_helpers = helpers;
    m_seats[0].called = ++m_generation;
  }
  m_seats[0].wake.notify_one();
  job(0);
  {
    std::lock_guard lock(m_mutex);
    m_job = nullptr; // closed to workers still waking
  }
  // Those inside are finishing their last steps: seen out by spinning, this
  // thread is spared a sleep and the last of them a call to wake it.
  auto left = [this] { return m_running.load(std::memory_order_acquire) == 0; };
  if (SpinBriefly(left))
    return;
  std::unique_lock lock(m_mutex);
  m_done.wait(lock, left);
}

void WorkerPool::Work(int index)
{
  Seat& seat = m_seats[static_cast<size_t>(index - 1)];
  uint64_t seen = 0;
  std::unique_lock lock(m_mutex);
  for (;;) {
    seat.wake.wait(lock, [&] { return m_stop || seat.called != seen; });
    if (m_stop)
      return;
    seen = seat.called;
    // A call for a job that has ended since.
    if (!m_job || seen != m_generation)
      continue;
    const std::function<void(int)>* job = m_job;
    m_running.fetch_add(1, std::memory_order_relaxed);
    Seat* next = nullptr;
    if (index < m_helpers) {
      next = &m_seats[static_cast<size_t>(index)];
      next->called = m_generation;
    }
    lock.unlock();
    if (next)
      next->wake.notify_one();
    (*job)(index);
    lock.lock();
    if (m_running.fetch_sub(1, std::memory_order_release) == 1)
      m_done.notify_one();
  }
}

} // namespace Platform::Gfx
