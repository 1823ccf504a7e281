#include "Platform/Companion/TaskCSharp.h"

#include "Platform/Companion/HandlerQueue.h"

#include <chrono>

namespace Platform::Companion {

TaskCSharp::TaskCSharp() : m_shared(std::make_shared<Shared>()) {}

TaskCSharp::~TaskCSharp()
{
  Cancel();
  if (m_timer.joinable())
    m_timer.join();
}

void TaskCSharp::SetEndHandler(TaskEnd handler)
{
  std::lock_guard hold(m_shared->mutex);
  m_shared->onEnd = std::move(handler);
}

void TaskCSharp::Start(uint32_t delayMilliseconds)
{
  if (m_timer.joinable())
    return;
  m_timer = std::thread([shared = m_shared, delayMilliseconds] {
    std::unique_lock hold(shared->mutex);
    if (shared->wake.wait_for(hold, std::chrono::milliseconds(delayMilliseconds), [&] { return shared->cancelled; }))
      return;
    // A cancel that comes after this post but before the poll still wins.
    PostHandler([shared] {
      TaskEnd onEnd;
      {
        std::lock_guard hold(shared->mutex);
        if (shared->cancelled)
          return;
        shared->cancelled = true;
        onEnd = std::move(shared->onEnd);
      }
      if (onEnd)
        onEnd();
    });
  });
}

void TaskCSharp::Cancel()
{
  {
    std::lock_guard hold(m_shared->mutex);
    m_shared->cancelled = true;
  }
  m_shared->wake.notify_all();
}

} // namespace Platform::Companion
