/*
 * Hands work from other threads to the UI thread through a queue under one lock. Posting appends
 * work, and the UI thread's pump takes it out in order and counts what has run. A waiting caller
 * sleeps until that count reaches its own place in the queue.
 */
#include "Platform/Window/UiDispatcher.h"

#include "Platform/System/Log.h"

#include <exception>

namespace Platform::Window {

void UiDispatcher::BindToCurrentThread()
{
  std::lock_guard<std::mutex> hold(m_lock);
  m_uiThread = std::this_thread::get_id();
}

bool UiDispatcher::IsUiThread() const
{
  std::lock_guard<std::mutex> hold(m_lock);
  return m_uiThread == std::this_thread::get_id();
}

void UiDispatcher::Post(std::function<void()> work)
{
  std::lock_guard<std::mutex> hold(m_lock);
  m_queue.push_back(std::move(work));
  ++m_posted;
}

bool UiDispatcher::PostAndWait(std::function<void()> work)
{
  std::unique_lock<std::mutex> hold(m_lock);
  if (m_uiThread == std::this_thread::get_id()) {
    System::Log("ui: a wait for the UI thread on the UI thread itself is refused\n");
    return false;
  }
  m_queue.push_back(std::move(work));
  // The ticket counts plain posts too: with two items posted before, it is 3, and the wait ends
  // once three have run.
  const unsigned long ticket = ++m_posted;
  m_ran.wait(hold, [&] { return m_done >= ticket; });
  return true;
}

int UiDispatcher::RunPosted()
{
  int ran = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      if (m_queue.empty())
        return ran;
      work = std::move(m_queue.front());
      m_queue.pop_front();
    }
    try {
      // Runs without the lock, so the work may itself post more.
      work();
    } catch (const std::exception& error) {
      System::Log("ui: %s\n", error.what());
    }
    ++ran;
    {
      // Work that threw counts as done too, or its waiter would never wake.
      std::lock_guard<std::mutex> hold(m_lock);
      ++m_done;
    }
    m_ran.notify_all();
  }
}

} // namespace Platform::Window
