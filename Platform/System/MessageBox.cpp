#include "Platform/System/MessageBox.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Platform::System {
namespace {

struct SRequest {
  std::string title, text, button1, button2;
  bool hasTitle = false, hasButton2 = false;
  std::atomic<int> answer{-1}; // -1: not answered yet
};

std::mutex g_lock;
MessageBoxPresenter g_presenter = nullptr;
bool g_queued = false;
std::thread::id g_presenterThread;
std::deque<std::shared_ptr<SRequest>> g_queue;

std::string Text(const char* text) { return text ? text : ""; }

// Answers every request still queued (the presenter went away).
void AnswerQueued(std::unique_lock<std::mutex>&)
{
  for (const std::shared_ptr<SRequest>& request : g_queue)
    request->answer.store(1);
  g_queue.clear();
}

} // namespace

int ShowMessageBox(const char* title, const char* text, const char* button1, const char* button2)
{
  if (title && *title)
    std::fprintf(stderr, "%s\n", title);
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);

  auto request = std::make_shared<SRequest>();
  {
    std::unique_lock<std::mutex> lock(g_lock);
    if (!g_presenter)
      return 1;
    if (!g_queued) {
      MessageBoxPresenter presenter = g_presenter;
      lock.unlock();
      return presenter(title, text, button1, button2);
    }
    request->title = Text(title);
    request->text = Text(text);
    request->button1 = Text(button1);
    request->button2 = Text(button2);
    request->hasTitle = title != nullptr;
    request->hasButton2 = button2 != nullptr;
    g_queue.push_back(request);
    // The window's own thread cannot wait for itself: its message shows
    // when it next runs its events.
    if (std::this_thread::get_id() == g_presenterThread)
      return 1;
  }
  int answer;
  while ((answer = request->answer.load()) < 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return answer;
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter, bool onInstallingThread)
{
  std::unique_lock<std::mutex> lock(g_lock);
  g_presenter = presenter;
  g_queued = presenter && onInstallingThread;
  g_presenterThread = g_queued ? std::this_thread::get_id() : std::thread::id();
  if (!g_queued)
    AnswerQueued(lock);
}

void ShowQueuedMessages()
{
  for (;;) {
    std::shared_ptr<SRequest> request;
    MessageBoxPresenter presenter;
    {
      std::unique_lock<std::mutex> lock(g_lock);
      if (g_queue.empty() || !g_presenter)
        return;
      request = g_queue.front();
      g_queue.pop_front();
      presenter = g_presenter;
    }
    request->answer.store(presenter(request->hasTitle ? request->title.c_str() : nullptr, request->text.c_str(),
                                    request->button1.c_str(),
                                    request->hasButton2 ? request->button2.c_str() : nullptr));
  }
}

} // namespace Platform::System
