/*
 * Prints each message to stderr, then gets an answer in one of three ways: 1 at once without a
 * presenter, a direct call on the asking thread, or a queue that ShowQueuedMessages empties. In
 * the queued case an SRequest, shared by the asker and the queue, carries the copied texts one way
 * and the answer back. g_lock guards the presenter settings and the queue, and is released before
 * a presenter or callback runs.
 */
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
  bool askedOnPresenterThread = false;
  std::atomic<int> answer{-1}; // -1: not answered yet
  std::function<void(int)> answered; // for a caller that does not wait
};

std::mutex g_lock;
MessageBoxPresenter g_presenter = nullptr;
bool g_queued = false;
std::thread::id g_presenterThread;
std::deque<std::shared_ptr<SRequest>> g_queue;

std::string Text(const char* text) { return text ? text : ""; }

// The callback runs before the store, and the store is what releases a thread waiting in
// ShowMessageBox.
void Answer(SRequest& request, int answer)
{
  if (request.answered)
    request.answered(answer);
  request.answer.store(answer);
}

// Answers every request still queued (the presenter went away), outside the
// lock: an answer may ask for another message.
void AnswerQueued(std::unique_lock<std::mutex>& lock)
{
  std::deque<std::shared_ptr<SRequest>> queue;
  queue.swap(g_queue);
  lock.unlock();
  for (const std::shared_ptr<SRequest>& request : queue)
    Answer(*request, 1);
}

// The request's answer once shown; -1 when it was queued for the
// presenter's thread.
int Present(const std::shared_ptr<SRequest>& request, const char* title, const char* text, const char* button1,
            const char* button2)
{
  if (title && *title)
    std::fprintf(stderr, "%s\n", title);
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);

  std::unique_lock<std::mutex> lock(g_lock);
  if (!g_presenter)
    return 1;
  if (!g_queued) {
    // Copied so it can be called unlocked: a presenter may itself ask for a message or install
    // another presenter, and g_lock is not recursive.
    MessageBoxPresenter presenter = g_presenter;
    lock.unlock();
    return presenter(title, text, button1, button2);
  }
  // Copies, because an asker that does not wait may free its texts before they are shown. The two
  // flags keep a null title or second button apart from an empty one.
  request->title = Text(title);
  request->text = Text(text);
  request->button1 = Text(button1);
  request->button2 = Text(button2);
  request->hasTitle = title != nullptr;
  request->hasButton2 = button2 != nullptr;
  request->askedOnPresenterThread = std::this_thread::get_id() == g_presenterThread;
  g_queue.push_back(request);
  return -1;
}

} // namespace

int ShowMessageBox(const char* title, const char* text, const char* button1, const char* button2)
{
  auto request = std::make_shared<SRequest>();
  const int shown = Present(request, title, text, button1, button2);
  if (shown >= 0)
    return shown;
  // The window's own thread cannot wait for itself: its message shows when
  // it next runs its events.
  if (request->askedOnPresenterThread)
    return 1;
  int answer;
  while ((answer = request->answer.load()) < 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return answer;
}

void ShowMessageBoxAsync(const char* title, const char* text, const char* button1, const char* button2,
                         std::function<void(int answer)> answered)
{
  auto request = std::make_shared<SRequest>();
  request->answered = std::move(answered);
  const int shown = Present(request, title, text, button1, button2);
  if (shown >= 0)
    Answer(*request, shown);
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter, bool onInstallingThread)
{
  std::unique_lock<std::mutex> lock(g_lock);
  g_presenter = presenter;
  g_queued = presenter && onInstallingThread;
  g_presenterThread = g_queued ? std::this_thread::get_id() : std::thread::id();
  // Without queueing, the waiting requests would never be fetched, so each is answered 1, which
  // also ends the wait of blocked threads. A new presenter that queues takes over the requests
  // instead.
  if (!g_queued)
    AnswerQueued(lock);
}

void ShowQueuedMessages()
{
  // Shows messages in the order asked, including those added meanwhile. The presenter is read
  // again each round, since showing or answering a message may have replaced it.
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
    Answer(*request, presenter(request->hasTitle ? request->title.c_str() : nullptr, request->text.c_str(),
                               request->button1.c_str(), request->hasButton2 ? request->button2.c_str() : nullptr));
  }
}

} // namespace Platform::System
