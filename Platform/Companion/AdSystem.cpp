/*
 * Records the calls made to it in one state shared by the whole process, with each access under
 * the same mutex.
 */
#include "Platform/Companion/AdSystem.h"

#include "Platform/System/Log.h"

#include <mutex>

namespace Platform::Companion::AdSystem {
namespace {

std::mutex g_mutex;
State g_state;

} // namespace

void Prepare(int /*mode*/)
{
  std::lock_guard lock(g_mutex);
  g_state.prepared = true;
}

void Start()
{
  std::lock_guard lock(g_mutex);
  // Logged on the first start only, until ResetState clears the flag.
  if (!g_state.started)
    System::LogTagged("Ads", "started without an ad source");
  g_state.started = true;
}

void OnAppShown()
{
  std::lock_guard lock(g_mutex);
  g_state.appShown = true;
}

void OnAppHidden()
{
  std::lock_guard lock(g_mutex);
  g_state.appShown = false;
}

void Tick()
{
  std::lock_guard lock(g_mutex);
  ++g_state.ticks;
}

State GetState()
{
  std::lock_guard lock(g_mutex);
  // Returns a copy made under the lock, so later calls do not change it.
  return g_state;
}

void ResetState()
{
  std::lock_guard lock(g_mutex);
  g_state = State{};
}

} // namespace Platform::Companion::AdSystem
