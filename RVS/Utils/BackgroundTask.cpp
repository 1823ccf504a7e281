#include "RVS/Utils/BackgroundTask.h"

#include "Platform/Companion/TaskCSharp.h"

namespace RVS::Utils {

BackgroundTask::BackgroundTask(const Object* context) { Init(context); }

BackgroundTask::~BackgroundTask() = default;

void BackgroundTask::StartPlatformTask()
{
  m_companionTask = std::make_unique<Platform::Companion::TaskCSharp>();
  // The timer is cancelled with the task, so this never outlives it.
  m_companionTask->SetEndHandler([this] {
    m_companionTask.reset();
    if (m_listener)
      m_listener->OnBackgroundTaskEnd();
  });
  m_companionTask->Start(uint32_t(m_delay));
}

void BackgroundTask::StopPlatformTask()
{
  // Destroying the companion's task cancels its timer; the task no longer
  // counts as running.
  m_companionTask.reset();
}

} // namespace RVS::Utils
