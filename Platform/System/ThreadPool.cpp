#include "Platform/System/ThreadPool.h"

#include <pthread.h>
#include <sched.h>

namespace Platform::System {

namespace {

// The pool the calling thread works for, and whether WorkItemEnding has
// already counted it idle.
struct PoolThreadState {
  ThreadPool* pool = nullptr;
  bool countedIdle = false;
};
thread_local PoolThreadState t_poolThread;

// A batch thread is not given the processor on waking ahead of the thread
// running there; its share of it is unchanged. Idle pool threads wait as
// batch threads, so that the thread submitting an item keeps its processor,
// and run the item as ordinary threads, so that the item's own waits (file
// reads, locks) end as promptly as anywhere else.
void RunAsBatch(bool batch)
{
#ifdef SCHED_BATCH
  static thread_local int current = SCHED_OTHER;
  const int wanted = batch ? SCHED_BATCH : SCHED_OTHER;
  if (wanted == current)
    return;
  sched_param param{};
  if (pthread_setschedparam(pthread_self(), wanted, &param) == 0)
    current = wanted;
#else
  (void)batch;
#endif
}

} // namespace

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

size_t ThreadPool::ThreadCount()
{
  std::lock_guard lock(m_mutex);
  return m_threads.size();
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

void ThreadPool::WorkItemEnding()
{
  PoolThreadState& self = t_poolThread;
  if (!self.pool || self.countedIdle)
    return;
  std::lock_guard lock(self.pool->m_mutex);
  ++self.pool->m_idle;
  self.countedIdle = true;
}

void ThreadPool::WorkerLoop()
{
  PoolThreadState& self = t_poolThread;
  self.pool = this;
  std::unique_lock lock(m_mutex);
  for (;;) {
    if (!self.countedIdle)
      ++m_idle;
    self.countedIdle = false;
    if (!HasWork()) {
      lock.unlock();
      RunAsBatch(true);
      lock.lock();
    }
    m_wake.wait(lock, [this] { return m_stopping || HasWork(); });
    --m_idle;
    if (!HasWork())
      return;
    std::function<void()> work = TakeWork();
    lock.unlock();
    RunAsBatch(false);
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
