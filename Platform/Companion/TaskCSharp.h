#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The backend companion's timer: the end handler runs once on the game
// thread (RunHandlers) after the delay, unless the task is cancelled or
// destroyed first.
namespace Platform::Companion {

class TaskCSharp {
public:
  using TaskEnd = std::function<void()>;

  TaskCSharp();
  // Cancels.
  ~TaskCSharp();
  TaskCSharp(const TaskCSharp&) = delete;
  TaskCSharp& operator=(const TaskCSharp&) = delete;

  void SetEndHandler(TaskEnd handler);
  // A task starts once; a later start is ignored.
  void Start(uint32_t delayMilliseconds);
  void Cancel();

private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool cancelled = false;
    TaskEnd onEnd;
  };
  std::shared_ptr<Shared> m_shared;
  std::thread m_timer;
};

} // namespace Platform::Companion
