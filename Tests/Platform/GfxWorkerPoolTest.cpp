#include "Platform/Gfx/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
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

} // namespace
} // namespace Platform::Gfx
