#include "Src/Game/ovWindowCallbacks.h"

#include <mutex>
#include <vector>

namespace Ovenfly {
namespace {

std::mutex g_lock;
std::vector<std::function<void()>> g_queue;

} // namespace

void QueueWindowCallback(std::function<void()> callback)
{
  std::lock_guard<std::mutex> hold(g_lock);
  g_queue.push_back(std::move(callback));
}

void RunQueuedWindowCallbacks()
{
  std::vector<std::function<void()>> queue;
  {
    std::lock_guard<std::mutex> hold(g_lock);
    queue.swap(g_queue);
  }
  // Outside the lock: a callback may queue another for the next frame.
  for (const std::function<void()>& callback : queue)
    callback();
}

} // namespace Ovenfly
