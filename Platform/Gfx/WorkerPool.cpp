#include "Platform/Gfx/WorkerPool.h"

#include <algorithm>

namespace Platform::Gfx {

WorkerPool::WorkerPool(int size)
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
  m_wake.notify_all();
  for (std::thread& t : m_threads)
    t.join();
}

void WorkerPool::Run(const std::function<void(int)>& job, int helpers)
{
  const int workers = static_cast<int>(m_threads.size());
  helpers = helpers < 0 ? workers : std::min(helpers, workers);
  if (helpers > 0) {
    {
      std::lock_guard lock(m_mutex);
      m_job = &job;
      m_openSeats = helpers;
      ++m_generation;
    }
    if (helpers == workers)
      m_wake.notify_all();
    else
      for (int i = 0; i < helpers; ++i)
        m_wake.notify_one();
  }
  job(0);
  std::unique_lock lock(m_mutex);
  m_job = nullptr; // closed to workers still waking
  m_openSeats = 0;
  m_done.wait(lock, [this] { return m_running == 0; });
}

void WorkerPool::Work(int index)
{
  uint64_t seen = 0;
  std::unique_lock lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
    if (m_stop)
      return;
    seen = m_generation;
    const std::function<void(int)>* job = m_job;
    if (!job || m_openSeats == 0)
      continue;
    --m_openSeats;
    ++m_running;
    lock.unlock();
    (*job)(index);
    lock.lock();
    if (--m_running == 0)
      m_done.notify_one();
  }
}

} // namespace Platform::Gfx
