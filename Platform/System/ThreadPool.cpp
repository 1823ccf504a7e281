#include "Platform/System/ThreadPool.h"

namespace Platform::System {

ThreadPool::ThreadPool(size_t maxThreads)
    : m_maxThreads(maxThreads < 1 ? 1 : maxThreads)
{
}

ThreadPool::~ThreadPool()
{
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads)
    thread.join();
}

void ThreadPool::Submit(std::function<void()> work, WorkItemPriority priority)
{
  {
    std::lock_guard lock(m_mutex);
    m_queues[int(priority)].push_back(std::move(work));
    // Count the queued item against the idle threads so that a burst of
    // submissions starts enough threads.
    size_t queued = 0;
    for (const auto& queue : m_queues)
      queued += queue.size();
    if (queued > m_idle && m_threads.size() < m_maxThreads)
      m_threads.emplace_back(&ThreadPool::WorkerLoop, this);
  }
  m_wake.notify_one();
}

bool ThreadPool::HasWork() const
{
  for (const auto& queue : m_queues)
    if (!queue.empty())
      return true;
  return false;
}

std::function<void()> ThreadPool::TakeWork()
{
  for (int priority = int(WorkItemPriority::High); priority >= int(WorkItemPriority::Low); --priority) {
    auto& queue = m_queues[priority];
    if (!queue.empty()) {
      std::function<void()> work = std::move(queue.front());
      queue.pop_front();
      return work;
    }
  }
  return {};
}

void ThreadPool::WorkerLoop()
{
  std::unique_lock lock(m_mutex);
  for (;;) {
    ++m_idle;
    m_wake.wait(lock, [this] { return m_stopping || HasWork(); });
    --m_idle;
    if (!HasWork())
      return;
    std::function<void()> work = TakeWork();
    lock.unlock();
    work();
    work = nullptr;
    lock.lock();
  }
}

ThreadPool& ThreadPool::Shared()
{
  // Never destroyed: long-running items may still occupy threads at exit.
  static ThreadPool* pool = new ThreadPool(128);
  return *pool;
}

void RunAsync(std::function<void()> work, WorkItemPriority priority)
{
  ThreadPool::Shared().Submit(std::move(work), priority);
}

} // namespace Platform::System
