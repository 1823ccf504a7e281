#include "ZarN/ZThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs until stopped or until it has been called `limit` times (0: no limit).
class CountingThread : public CThread {
public:
  explicit CountingThread(int limit = 0, int sleepMs = 0) : m_limit(limit), m_sleepMs(sleepMs)
  {
    SetName("A name longer than the 27 characters kept");
  }
  ~CountingThread() override { Stop(); }

  bool Run() override
  {
    inRun = true;
    sawBodyThread = IsBodyThread();
    sawBusy = IsBusy();
    if (m_sleepMs)
      SleepMs(m_sleepMs);
    const int made = ++calls;
    inRun = false;
    return m_limit == 0 || made < m_limit;
  }

  std::atomic<int> calls{0};
  std::atomic<bool> inRun{false};
  std::atomic<bool> sawBodyThread{false};
  std::atomic<bool> sawBusy{false};

private:
  int m_limit;
  int m_sleepMs;
};

void WaitForCalls(const CountingThread& thread, int calls)
{
  while (thread.calls.load() < calls)
    SleepMs(1);
}

} // namespace

TEST(Thread, StartsFinishedAndIdle)
{
  CountingThread thread;
  EXPECT_TRUE(thread.IsFinished());
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.IsBusy());
  EXPECT_EQ(thread.GetPriority(), 0);
  EXPECT_FALSE(thread.IsBodyThread());
  EXPECT_STREQ(thread.GetName(), "A name longer than the 27 c");
}

TEST(Thread, NeverStartedObjectIsDestroyedWithoutWaiting)
{
  // No body exists to set finished, so any wait for it would never end; the
  // destruction runs aside, where a hang shows as a failure.
  auto* thread = new CountingThread;
  std::promise<bool> done;
  std::future<bool> destroyed = done.get_future();
  std::thread([thread, &done] {
    thread->Stop();
    const bool finished = thread->IsFinished();
    const int calls = thread->calls.load();
    delete thread;
    done.set_value(finished && calls == 0);
  }).detach();
  ASSERT_EQ(destroyed.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "destruction waited";
  EXPECT_TRUE(destroyed.get()) << "the body ran or the object was not finished";
}

TEST(Thread, StopReturnsOnlyAfterTheBodyHasEnded)
{
  CountingThread thread(0, 2);
  thread.Start();
  EXPECT_TRUE(thread.IsRunning() || thread.IsFinished());
  WaitForCalls(thread, 3);
  thread.Stop();

  EXPECT_TRUE(thread.IsFinished());
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_FALSE(thread.IsBusy());
  EXPECT_FALSE(thread.inRun.load());
  const int calls = thread.calls.load();
  SleepMs(10);
  EXPECT_EQ(thread.calls.load(), calls);
  EXPECT_TRUE(thread.sawBodyThread.load());
  EXPECT_TRUE(thread.sawBusy.load());
}

TEST(Thread, StopRightAfterStartWaitsForTheBody)
{
  for (int i = 0; i < 50; ++i) {
    CountingThread thread(0, 1);
    thread.Start();
    thread.Stop();
    EXPECT_TRUE(thread.IsFinished());
    EXPECT_FALSE(thread.inRun.load());
  }
}

TEST(Thread, RunAnsweringFalseEndsTheBodyAfterOneCall)
{
  CountingThread thread(1);
  thread.Start();
  while (!thread.IsFinished())
    SleepMs(1);
  EXPECT_EQ(thread.calls.load(), 1);
  EXPECT_FALSE(thread.IsRunning());
  thread.Stop();
  EXPECT_EQ(thread.calls.load(), 1);
}

TEST(Thread, FinishedObjectCanBeStartedAgain)
{
  CountingThread thread(2);
  thread.Start();
  while (!thread.IsFinished())
    SleepMs(1);
  EXPECT_EQ(thread.calls.load(), 2);
  // The limit is already reached, so the second body makes one call.
  thread.Start();
  while (!thread.IsFinished())
    SleepMs(1);
  EXPECT_EQ(thread.calls.load(), 3);
}

TEST(Thread, EveryPriorityRuns)
{
  for (int priority : {-5, 0, 3}) {
    CountingThread thread(1);
    thread.SetPriority(priority);
    thread.Start();
    // Start returns once the body runs, maybe before its first call.
    WaitForCalls(thread, 1);
    thread.Stop();
    EXPECT_EQ(thread.calls.load(), 1) << priority;
  }
}

TEST(Thread, BodyThreadIsNotTheCallersThread)
{
  CountingThread thread;
  thread.Start();
  WaitForCalls(thread, 1);
  EXPECT_FALSE(thread.IsBodyThread());
  EXPECT_TRUE(thread.sawBodyThread.load());
  thread.Stop();
}

namespace {

class SelfDeletingThread : public CThread {
public:
  SelfDeletingThread(std::atomic<int>& deletions, int limit) : m_deletions(deletions), m_limit(limit)
  {
    SetDeleteOnExit(true);
  }
  ~SelfDeletingThread() override { ++m_deletions; }
  bool Run() override { return ++m_calls < m_limit; }

private:
  std::atomic<int>& m_deletions;
  int m_limit;
  int m_calls = 0;
};

} // namespace

TEST(Thread, DeleteOnExitFreesTheObjectWhenTheBodyEnds)
{
  // Repeated, with bodies ending at once, so that a body ending while Start
  // still polls is covered too.
  std::atomic<int> deletions{0};
  int started = 0;
  for (int limit : {1, 1, 1, 1, 1, 1, 1, 1, 3, 20}) {
    auto* thread = new SelfDeletingThread(deletions, limit);
    thread->Start();
    ++started;
    // The object is not touched again: the body owns it now.
    while (deletions.load() < started)
      SleepMs(1);
  }
  EXPECT_EQ(deletions.load(), started);
}

namespace {

// Pauses an hour between steps, as a screen paced by its pauses would.
class PausingThread : public CThread {
public:
  ~PausingThread() override { Stop(); }
  bool Run() override
  {
    ++steps;
    Pause(3'600'000);
    return true;
  }
  std::atomic<int> steps{0};
};

} // namespace

// Stop and ClearRunning cut the body's pause short, and a restarted body
// pauses again.
TEST(Thread, StopCutsThePauseShort)
{
  for (const bool clearFirst : {false, true}) {
    auto* thread = new PausingThread;
    for (int round = 0; round < 2; ++round) {
      thread->Start();
      while (thread->steps.load() == round)
        SleepMs(1);
      if (clearFirst)
        thread->ClearRunning();
      std::promise<void> done;
      std::future<void> stopped = done.get_future();
      std::thread([thread, &done] {
        thread->Stop();
        done.set_value();
      }).detach();
      ASSERT_EQ(stopped.wait_for(std::chrono::seconds(60)), std::future_status::ready)
          << "Stop waited out the pause" << (clearFirst ? " after ClearRunning" : "") << " in round " << round;
      EXPECT_EQ(thread->steps.load(), round + 1) << "a woken pause let the body step again";
    }
    delete thread;
  }
}
