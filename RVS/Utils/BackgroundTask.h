#pragma once
#include "RVS/Object.h"

#include <cstdint>
#include <memory>

namespace Platform::Companion {
class TaskCSharp;
}

namespace RVS::Utils {

// Told on the game thread when a background task's delay has passed.
class BackgroudTaskListener {
public:
  virtual ~BackgroudTaskListener() = default;
  virtual void OnBackgroundTaskEnd() = 0;
};

// A companion timer that the client starts and stops; destroying the task
// cancels its timer.
class BackgroundTask : public Object {
public:
  explicit BackgroundTask(const Object* context);
  ~BackgroundTask() override;

  void SetDelay(uint64_t milliseconds) { m_delay = milliseconds; }
  uint64_t GetDelay() const { return m_delay; }
  // The listener must outlive the task (the session owns both).
  void SetListener(BackgroudTaskListener* listener) { m_listener = listener; }
  bool IsRunning() const { return m_companionTask != nullptr; }

  // Replaces a running timer with one of the task's delay (its low 32 bits).
  void StartPlatformTask();
  void StopPlatformTask();

private:
  std::unique_ptr<Platform::Companion::TaskCSharp> m_companionTask;
  uint64_t m_delay = 0;
  BackgroudTaskListener* m_listener = nullptr;
};

} // namespace RVS::Utils
