#include "Src/Game/ovDelayedCalls.h"

#include <list>
#include <utility>

namespace Ovenfly {
namespace {

struct SDelayedCall {
  float interval = 0.0f;
  float elapsed = 0.0f;
  int repeats = 0;
  std::function<void()> callback;
};

std::list<SDelayedCall> g_delayedCalls;

} // namespace

void AddDelayedCall(float interval, int repeats, std::function<void()> callback)
{
  if (repeats > 0 && callback)
    g_delayedCalls.push_back({interval, 0.0f, repeats, std::move(callback)});
}

void AdvanceDelayedCalls(float seconds)
{
  // Taken out while they run: a callback may add calls, which wait for the
  // next frame, and may clear the list.
  std::list<SDelayedCall> calls;
  calls.swap(g_delayedCalls);
  for (auto call = calls.begin(); call != calls.end();) {
    call->elapsed += seconds;
    if (call->elapsed >= call->interval) {
      call->elapsed = 0.0f;
      --call->repeats;
      call->callback();
    }
    call = call->repeats > 0 ? std::next(call) : calls.erase(call);
  }
  calls.splice(calls.end(), g_delayedCalls);
  g_delayedCalls.swap(calls);
}

void ClearDelayedCalls() { g_delayedCalls.clear(); }

} // namespace Ovenfly
