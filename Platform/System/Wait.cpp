/*
 * Provides a plain sleep and one that another thread can end early, both diverted to the
 * replacement function when one is set.
 */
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

void WakeableWait::Wait(unsigned milliseconds)
{
  std::unique_lock lock(m_mutex);
  // Checked before the replacement, so a woken wait does not call it.
  if (m_bWoken)
    return;
  if (g_wait) {
    // Unlocked first so that the replacement may itself call Wake or Reset without deadlock.
    lock.unlock();
    g_wait(milliseconds);
    return;
  }
  m_woken.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_bWoken; });
}

void WakeableWait::Wake()
{
  std::lock_guard lock(m_mutex);
  // The flag outlasts the notification, so a Wake that comes before Wait is not lost.
  m_bWoken = true;
  m_woken.notify_all();
}

void WakeableWait::Reset()
{
  std::lock_guard lock(m_mutex);
  m_bWoken = false;
}

} // namespace Platform::System
