#include "Platform/System/Wait.h"

#include <chrono>
#include <thread>

namespace Platform::System {
namespace {
WaitFunction g_wait;
} // namespace

void Wait(unsigned milliseconds)
{
  if (g_wait) {
    g_wait(milliseconds);
    return;
  }
  if (milliseconds == 0)
    std::this_thread::yield();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetWaitFunction(WaitFunction function) { g_wait = std::move(function); }

} // namespace Platform::System
