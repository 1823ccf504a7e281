#include "Platform/Gfx/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Platform::Gfx {
namespace {

// Many short jobs in a row, each sharing out its items through a counter
// and asking for all workers or a few: every item is done once, no more
// workers join than were asked for, and no worker (late to wake, or still
// busy with an earlier job) ever runs a job after its Run has returned.
TEST(GfxWorkerPool, EveryItemRunsOnceAndNoJobOutlivesItsRun)
{
  for (const int size : {1, 2, 8}) {
    WorkerPool pool(size);
    std::atomic<bool> open{false};
    std::atomic<int> stale{0};
    std::vector<int> indices;
    for (int round = 0; round < 2000; ++round) {
      const int items = round % 7 == 0 ? 1000 : round % 5;
      std::vector<std::atomic<int>> done(static_cast<size_t>(items));
      std::atomic<int> next{0};
      std::atomic<int> seen[8] = {};
      const int helpers = round % 3 == 0 ? -1 : round % 4;
      open = true;
      pool.Run(
          [&](int index) {
            if (!open)
              ++stale;
            ++seen[index];
            for (int i = next++; i < items; i = next++)
              ++done[static_cast<size_t>(i)];
          },
          helpers);
      open = false;
      for (int i = 0; i < items; ++i)
        ASSERT_EQ(done[static_cast<size_t>(i)].load(), 1) << "size " << size << " round " << round;
      EXPECT_EQ(seen[0].load(), 1);
      int joined = 0;
      for (int i = 1; i < 8; ++i) {
        ASSERT_LE(seen[i].load(), i < size ? 1 : 0);
        joined += seen[i].load();
      }
      if (helpers >= 0) {
        ASSERT_LE(joined, helpers) << "size " << size << " round " << round;
      }
    }
    EXPECT_EQ(stale.load(), 0) << "size " << size;
  }
}

// Jobs of shared steps in a row, as a threaded draw runs them: fewer steps
// than threads, none, or many; each thread in the job then takes a second
// set of steps only after the first is whole, then indices shared out in
// slices. The caller holds some jobs open until one or all workers have
// joined. A lost wake-up hangs here; a lost or repeated step fails.
TEST(GfxWorkerPool, SharedStepsAreAllDoneBeforeAnyThreadGoesOn)
{
  for (const int size : {2, 8}) {
    WorkerPool pool(size);
    for (int round = 0; round < 3000; ++round) {
      const int joined = round % 3 == 0 ? size : round % 3 == 1 ? 2 : 1;
      std::atomic<int> entered{0};
      const size_t steps = static_cast<size_t>(round % 11 == 0 ? 300 : round % 4);
      const size_t indices = static_cast<size_t>(round % 13 == 0 ? 200 : round % 6);
      std::vector<std::atomic<int>> first(steps), second(steps), taken(indices);
      SharedSteps firstSteps(steps), secondSteps(steps);
      NeighbourSteps neighbours(size);
      std::atomic<int> early{0};
      pool.Run([&](int index) {
        ++entered;
        while (index == 0 && entered.load() < joined)
          std::this_thread::yield();
        firstSteps.Take([&](size_t i) { ++first[i]; });
        for (size_t i = 0; i < steps; ++i)
          if (first[i].load() != 1)
            ++early;
        secondSteps.Take([&](size_t i) { ++second[i]; });
        for (size_t i = 0; neighbours.Next(indices, index, i);)
          ++taken[i];
      });
      ASSERT_EQ(early.load(), 0) << "size " << size << " round " << round;
      for (size_t i = 0; i < steps; ++i)
        ASSERT_TRUE(first[i].load() == 1 && second[i].load() == 1) << "size " << size << " round " << round;
      for (size_t i = 0; i < indices; ++i)
        ASSERT_EQ(taken[i].load(), 1) << "size " << size << " round " << round;
    }
  }
}

// Pools destroyed while idle: never used, just after a job whose later
// workers may still be waking for it, and after one that woke none.
TEST(GfxWorkerPool, AnIdlePoolIsDestroyedWhateverItsWorkersAreAt)
{
  for (int round = 0; round < 300; ++round) {
    std::atomic<int> ran{0};
    {
      WorkerPool pool(1 + round % 8);
      if (round % 3 != 0)
        pool.Run([&](int) { ++ran; }, round % 3 == 1 ? -1 : 0);
    }
    ASSERT_EQ(ran.load() >= 1, round % 3 != 0) << "round " << round;
  }
}

} // namespace
} // namespace Platform::Gfx
