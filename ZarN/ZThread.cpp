#include "ZarN/ZThread.h"

#include "Platform/System/ThreadPool.h"
#include "ZarN/ZTextConvert.h"

#include <chrono>

namespace {

void SleepOneMillisecond()
{
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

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
  m_startState.store(kStartWaiting);
  m_pause.Reset();
  Platform::System::RunAsync([this] { ThreadBody(); }, MapPriority(m_priority));
  // The body sets running before it reports in, so on return the body is
  // running or has already ended.
  while (m_startState.load() != kBodyEntered)
    SleepOneMillisecond();
  m_startState.store(kStartIdle);
}

void CThread::Stop()
{
  ClearRunning();
  WaitUntilFinished();
}

void CThread::WaitUntilFinished() const
{
  while (!m_finished.load())
    SleepOneMillisecond();
}

void CThread::ThreadBody()
{
  m_finished.store(false);
  m_running.store(true);
  m_threadId.store(std::this_thread::get_id());
  m_startState.store(kBodyEntered);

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
    // Start may still be polling; freeing now would pull the object from
    // under it.
    while (m_startState.load() != kStartIdle)
      SleepOneMillisecond();
  }
  // Pool threads are reused: a thread that ran this body once is not its
  // body thread later.
  m_threadId.store(std::thread::id());
  m_running.store(false);
  m_finished.store(true);
  if (deleteOnExit)
    delete this;
}
