#include "Src/Game/ovPendingCalls.h"

#include "Src/Game/ovGameData.h"
#include "Platform/Companion/HandlerQueue.h"

#include <deque>
#include <mutex>

namespace Ovenfly {
namespace {

std::mutex g_pendingCallsLock;
std::deque<std::function<void()>> g_pendingCalls;

} // namespace

void QueuePendingCall(std::function<void()> call)
{
  std::lock_guard<std::mutex> hold(g_pendingCallsLock);
  g_pendingCalls.push_back(std::move(call));
}

void RunDeferredCalls()
{
  // Each call leaves the queue as it is taken, so an append from the UI
  // thread during the drain is run, never cleared away unrun.
  for (;;) {
    std::function<void()> call;
    {
      std::lock_guard<std::mutex> hold(g_pendingCallsLock);
      if (g_pendingCalls.empty())
        break;
      call = std::move(g_pendingCalls.front());
      g_pendingCalls.pop_front();
    }
    call();
  }
  Platform::Companion::RunHandlers();
  if (DeactivationPending.exchange(false) && g_pGameData)
    g_bFocusLost = true;
}

} // namespace Ovenfly
