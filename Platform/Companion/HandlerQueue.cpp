#include "Platform/Companion/HandlerQueue.h"

#include "Platform/Companion/UtilsCSharp.h"

#include <deque>
#include <mutex>

namespace Platform::Companion {
namespace {

std::mutex g_handlersLock;
std::deque<std::function<void()>> g_handlers;

} // namespace

void PostHandler(std::function<void()> handler)
{
  std::lock_guard hold(g_handlersLock);
  g_handlers.push_back(std::move(handler));
}

void RunHandlers()
{
  CheckNetworkWatchers();
  for (;;) {
    std::function<void()> handler;
    {
      std::lock_guard hold(g_handlersLock);
      if (g_handlers.empty())
        return;
      handler = std::move(g_handlers.front());
      g_handlers.pop_front();
    }
    handler();
  }
}

} // namespace Platform::Companion
