/*
 * These tests pin down the order in which the pool runs queued items, when it adds threads and
 * what its destructor waits for. Promises and futures hold items at known points, so the outcomes
 * do not hang on lucky timing.
 */
#include "Platform/System/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Platform::System::ThreadPool;
using Platform::System::WorkItemPriority;

TEST(ThreadPool, WaitingItemsRunHighPriorityFirstInSubmissionOrder)
{
  std::vector<std::string> order;
  std::mutex orderMutex;
  auto record = [&](const char* name) {
    return [&, name] {
      std::lock_guard lock(orderMutex);
      order.push_back(name);
    };
  };
  // Declared outside the block, since the items use them by reference until the pool is gone.
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  {
    ThreadPool pool(1);
    pool.Submit([&] { started.set_value(); released.wait(); }, WorkItemPriority::Normal);
    // Waits until the only thread is taken. Without this the pool might start on a later item
    // before all five are queued, and the order would be left to chance.
    started.get_future().wait();

    pool.Submit(record("low1"), WorkItemPriority::Low);
    pool.Submit(record("normal1"), WorkItemPriority::Normal);
    pool.Submit(record("high1"), WorkItemPriority::High);
    pool.Submit(record("low2"), WorkItemPriority::Low);
    pool.Submit(record("high2"), WorkItemPriority::High);
    // The pool's destructor at the end of the block finishes the queue, so order is complete and
    // can be read without the lock.
    release.set_value();
  }
  EXPECT_EQ(order, (std::vector<std::string>{"high1", "high2", "normal1", "low1", "low2"}));
}

TEST(ThreadPool, LongRunningItemsEachGetTheirOwnThread)
{
  // Three items that only end once all three run at the same time.
  ThreadPool pool(8);
  std::atomic<int> arrived{0};
  std::atomic<int> metAll{0};
  std::vector<std::future<void>> done;
  for (int i = 0; i < 3; ++i) {
    auto finished = std::make_shared<std::promise<void>>();
    done.push_back(finished->get_future());
    pool.Submit([&, finished] {
      ++arrived;
      // The deadline turns a pool that runs the items one after another into a failed check rather
      // than a test that hangs.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (arrived.load() < 3 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (arrived.load() == 3)
        ++metAll;
      finished->set_value();
    }, WorkItemPriority::Normal);
  }
  for (auto& future : done)
    future.wait();
  EXPECT_EQ(metAll.load(), 3);
}

TEST(ThreadPool, DestructionRunsWhatIsStillQueued)
{
  std::atomic<int> runs{0};
  {
    ThreadPool pool(1);
    for (int i = 0; i < 20; ++i)
      pool.Submit([&] { ++runs; }, WorkItemPriority::Low);
  }
  // One thread cannot have run all 20 by the time the block ends, unless by luck; the destructor
  // has to see to the rest.
  EXPECT_EQ(runs.load(), 20);
}

TEST(ThreadPool, SharedPoolRunsWorkOnAnotherThread)
{
  std::promise<std::thread::id> ran;
  Platform::System::RunAsync([&] { ran.set_value(std::this_thread::get_id()); }, WorkItemPriority::High);
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
}

TEST(ThreadPool, BackToBackItemsReuseTheThreadOfTheOneEnding)
{
  // Each item publishes that it is done, as a save or a task does, and
  // still has its tail to run (freeing its copy, its object) when the next
  // one arrives in answer.
  ThreadPool pool(16);
  constexpr int kItems = 12;
  for (int i = 0; i < kItems; ++i) {
    auto published = std::make_shared<std::promise<void>>();
    std::future<void> seen = published->get_future();
    pool.Submit([published] {
      // Told before the result is published: the waiting side may submit the next item at once,
      // and the pool must already know that this thread is about to be free, or it would start
      // another.
      ThreadPool::WorkItemEnding();
      published->set_value();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }, WorkItemPriority::Normal);
    seen.wait();
  }
  // The pool may have up to 16 threads, and each item sleeps 5 ms after publishing, so an item
  // that did not wait for the ending thread would show as a second one.
  EXPECT_EQ(pool.ThreadCount(), 1u);
}
