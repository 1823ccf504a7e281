#include "Platform/Companion/HandlerQueue.h"

#include "Platform/Companion/UtilsCSharp.h"

#include <deque>
#include <mutex>

namespace Platform::Companion {
namespace {

// Never destroyed: a worker thread may still end its transfer and post its
// handler while the process exits.
struct SHandlers {
  std::mutex lock;
  std::deque<std::function<void()>> queue;
};
SHandlers& Handlers()
{
  static SHandlers* handlers = new SHandlers;
  return *handlers;
}

} // namespace

void PostHandler(std::function<void()> handler)
{
  SHandlers& handlers = Handlers();
  std::lock_guard hold(handlers.lock);
  handlers.queue.push_back(std::move(handler));
}

void RunHandlers()
{
  CheckNetworkWatchers();
  for (;;) {
    std::function<void()> handler;
    {
      SHandlers& handlers = Handlers();
      std::lock_guard hold(handlers.lock);
      if (handlers.queue.empty())
        return;
      handler = std::move(handlers.queue.front());
      handlers.queue.pop_front();
    }
    handler();
  }
}

} // namespace Platform::Companion
