#include "ZarN/ZThread.h"

#include "Platform/System/ThreadPool.h"
#include "ZarN/ZTextConvert.h"

#include <chrono>

void SleepOneMillisecond()
{
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

namespace {

Platform::System::WorkItemPriority MapPriority(int priority)
{
  using Platform::System::WorkItemPriority;
  if (priority < 0)
    return WorkItemPriority::Low;
  return priority > 0 ? WorkItemPriority::High : WorkItemPriority::Normal;
}

} // namespace

CThread::~CThread()
{
  ClearRunning();
  WaitUntilFinished();
}

void CThread::SetName(const char* name)
{
  Zarn::StrCopyN(m_name, sizeof m_name, name);
}

void CThread::Start()
{
  m_finished.store(false);
  m_running.store(false);
  {
    const std::lock_guard<std::mutex> lock(m_startMutex);
    m_startState = kStartWaiting;
  }
  m_pause.Reset();
  Platform::System::RunAsync([this] { ThreadBody(); }, MapPriority(m_priority));
  // The body sets running before it reports in, so on return the body is
  // running or has already ended. Woken under the lock: a self-deleting body
  // takes it again before it frees the object.
  std::unique_lock<std::mutex> lock(m_startMutex);
  m_startChanged.wait(lock, [this] { return m_startState == kBodyEntered; });
  m_startState = kStartIdle;
  m_startChanged.notify_all();
}

void CThread::Stop()
{
  ClearRunning();
  WaitUntilFinished();
}

void CThread::WaitUntilFinished() const
{
  std::unique_lock<std::mutex> lock(m_startMutex);
  m_startChanged.wait(lock, [this] { return m_finished.load(); });
}

void CThread::ThreadBody()
{
  m_finished.store(false);
  m_running.store(true);
  m_threadId.store(std::this_thread::get_id());
  {
    const std::lock_guard<std::mutex> lock(m_startMutex);
    m_startState = kBodyEntered;
    m_startChanged.notify_all();
  }

  while (m_running.load()) {
    m_busy.store(true);
    const bool again = Run();
    m_busy.store(false);
    if (!again)
      break;
  }

  // The flag is read first: once finished is set the owner may free us.
  const bool deleteOnExit = m_deleteOnExit.load();
  if (deleteOnExit) {
    // Start may still be waiting; freeing now would pull the object from
    // under it.
    std::unique_lock<std::mutex> lock(m_startMutex);
    m_startChanged.wait(lock, [this] { return m_startState == kStartIdle; });
  }
  // Pool threads are reused: a thread that ran this body once is not its
  // body thread later.
  m_threadId.store(std::thread::id());
  m_running.store(false);
  // An owner that restarts the body once it sees it finished finds the
  // pool thread free.
  Platform::System::ThreadPool::WorkItemEnding();
  {
    // Set and announced under the lock: a waiting owner returns only once
    // the body has let go of it, and may free the object then.
    const std::lock_guard<std::mutex> lock(m_startMutex);
    m_finished.store(true);
    m_startChanged.notify_all();
  }
  if (deleteOnExit)
    delete this;
}
