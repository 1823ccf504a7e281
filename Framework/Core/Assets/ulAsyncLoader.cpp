#include "Framework/Core/Assets/ulAsyncLoader.h"

#include "Framework/Core/Assets/ulResourceBase.h"
#include <algorithm>
#include <cstddef>
#include <utility>

namespace Ulmara {

using Guard = Platform::System::CriticalSectionLock;

namespace {
// Waits are bounded so that Stop, which only clears the running flag, is
// seen within this time.
constexpr std::chrono::milliseconds kIdleWait{10};
} // namespace

CAsyncLoader::CAsyncLoader() { SetName("CAsyncLoader"); }

CAsyncLoader::~CAsyncLoader()
{
  // Run uses the lists, so the thread ends before they go.
  Stop();
}

bool CAsyncLoader::Contains(const std::vector<CResourceBase*>& list, CResourceBase* resource)
{
  return std::find(list.begin(), list.end(), resource) != list.end();
}

void CAsyncLoader::RemoveFirst(std::vector<CResourceBase*>& list, CResourceBase* resource)
{
  auto it = std::find(list.begin(), list.end(), resource);
  if (it != list.end())
    list.erase(it);
}

void CAsyncLoader::Enqueue(CResourceBase* resource)
{
  if (!m_bLockHeld)
    m_lock.Enter();
  if (!Contains(m_queue, resource) && !Contains(m_loading, resource) && !Contains(m_loaded, resource) &&
      !Contains(m_done, resource)) {
    m_queue.push_back(resource);
    m_bIdle = false;
  }
  if (!m_bLockHeld)
    m_lock.Leave();
  Signal();
}

void CAsyncLoader::Cancel(CResourceBase* resource)
{
  Guard guard(m_lock);
  RemoveFirst(m_queue, resource);
}

bool CAsyncLoader::IsQueued(CResourceBase* resource)
{
  Guard guard(m_lock);
  return Contains(m_queue, resource) || Contains(m_loading, resource) || Contains(m_loaded, resource) ||
         Contains(m_done, resource);
}

bool CAsyncLoader::Run()
{
  const uint64_t seen = SignalCount();
  if (m_bIdle.load() || m_bGameThreadLoads.load()) {
    WaitForSignal(seen, kIdleWait);
    return true;
  }
  if (!m_lock.TryEnter())
    return true;
  CResourceBase* resource = nullptr;
  bool dropped = false;
  if (!m_queue.empty()) {
    CResourceBase* first = m_queue.front();
    m_queue.erase(m_queue.begin());
    if (!first->IsLoaded()) {
      m_loading.push_back(first);
      m_taken.push_back(first);
      resource = first;
    } else {
      dropped = true;
    }
  }
  const bool queueLeft = !m_queue.empty();
  const bool commitsLeft = !m_loading.empty() || !m_loaded.empty();
  m_lock.Leave();

  if (resource) {
    resource->BeginLoad();
    Guard guard(m_lock);
    m_loaded.push_back(resource);
    RemoveFirst(m_loading, resource);
    Signal();
    return true;
  }
  // A dropped entry changes the queue a game thread in FinishQueued waits
  // on; without a signal both sides would sit out a whole wait.
  if (dropped)
    Signal();
  if (queueLeft)
    return true;
  if (commitsLeft) {
    WaitForSignal(seen, kIdleWait);
    return true;
  }
  Guard guard(m_lock);
  m_bIdle = m_queue.empty();
  return true;
}

void CAsyncLoader::CommitLoaded()
{
  // In the order the loads were taken from the queue, whichever thread
  // finished first, so that a run commits the same way every time.
  if (m_loaded.size() > 1) {
    std::vector<std::pair<ptrdiff_t, CResourceBase*>> order;
    order.reserve(m_loaded.size());
    for (CResourceBase* resource : m_loaded)
      order.emplace_back(std::find(m_taken.begin(), m_taken.end(), resource) - m_taken.begin(), resource);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < order.size(); ++i)
      m_loaded[i] = order[i].second;
  }
  if (m_queue.empty() && m_loading.empty())
    m_taken.clear(); // all taken are committed now or were before
  for (CResourceBase* resource : m_loaded) {
    resource->EndLoad();
    m_done.push_back(resource);
  }
  if (!m_loaded.empty()) {
    m_loaded.clear();
    Signal();
  }
}

void CAsyncLoader::ProcessLoaded()
{
  if (!m_lock.TryEnter())
    return;
  CommitLoaded();
  m_lock.Leave();
}

void CAsyncLoader::FinishQueued()
{
  for (;;) {
    const uint64_t seen = SignalCount();
    CResourceBase* resource = nullptr;
    {
      Guard guard(m_lock);
      if (m_queue.empty() && m_loading.empty()) {
        CommitLoaded();
        // Idle now, not whenever the loader thread next wakes: callers that
        // wait on each frame's loads must see the same state every run.
        m_bIdle = true;
        return;
      }
      // What the thread has not taken yet loads here rather than the game
      // thread sleeping until the thread gets to it.
      if (!m_queue.empty()) {
        resource = m_queue.front();
        m_queue.erase(m_queue.begin());
        if (resource->IsLoaded()) {
          resource = nullptr;
          continue;
        }
        m_loading.push_back(resource);
        m_taken.push_back(resource);
      }
    }
    if (!resource) {
      WaitForSignal(seen, kIdleWait); // for the thread's load in progress
      continue;
    }
    resource->BeginLoad();
    Guard guard(m_lock);
    m_loaded.push_back(resource);
    RemoveFirst(m_loading, resource);
  }
}

void CAsyncLoader::ClearDone()
{
  Guard guard(m_lock);
  m_done.clear();
}

void CAsyncLoader::Drain()
{
  {
    Guard guard(m_lock);
    m_queue.clear();
  }
  {
    Guard guard(m_lock);
    m_loaded.clear();
  }
  Guard guard(m_lock);
  m_done.clear();
  m_taken.clear();
}

bool CAsyncLoader::IsIdle() { return m_bIdle.load(); }

bool CAsyncLoader::IsQueueEmpty()
{
  Guard guard(m_lock);
  return m_queue.empty();
}

bool CAsyncLoader::IsDoneEmpty()
{
  Guard guard(m_lock);
  return m_done.empty();
}

void CAsyncLoader::Signal()
{
  {
    std::lock_guard<std::mutex> guard(m_signalMutex);
    ++m_signalCount;
  }
  m_signal.notify_all();
}

uint64_t CAsyncLoader::SignalCount()
{
  std::lock_guard<std::mutex> guard(m_signalMutex);
  return m_signalCount;
}

void CAsyncLoader::WaitForSignal(uint64_t seen, std::chrono::milliseconds limit)
{
  std::unique_lock<std::mutex> lock(m_signalMutex);
  m_signal.wait_for(lock, limit, [&] { return m_signalCount != seen; });
}

void CAsyncLoader::LockBatch()
{
  m_lock.Enter();
  m_bLockHeld = true;
}

void CAsyncLoader::UnlockBatch()
{
  m_bLockHeld = false;
  m_lock.Leave();
}

} // namespace Ulmara
