/*
 * Checks, with a zero delay, that a background task stopped and started again reports its end to
 * the listener exactly once.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/HandlerQueue.h"
#include "RVS/Utils/BackgroundTask.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/RVS/RvsFakes.h"

namespace {

struct TaskEndCounter : RVS::Utils::BackgroudTaskListener {
  void OnBackgroundTaskEnd() override { ++ends; }
  int ends = 0;
};

TEST(RvsBackgroundTask, EndsOnceAndAStoppedTimerNeverEnds)
{
  RvsClientRig rig;
  TaskEndCounter listener;
  RVS::Utils::BackgroundTask task(&rig.settings);
  task.SetListener(&listener);
  task.SetDelay(0);
  task.StartPlatformTask();
  task.StopPlatformTask();
  // Starting again replaces the stopped timer, which is waited for.
  task.StartPlatformTask();
  ASSERT_TRUE(PumpCompanionUntil([&] { return listener.ends > 0; }));
  // Runs whatever handlers are still queued, so that a late second end would be counted before the
  // check.
  Platform::Companion::RunHandlers();
  EXPECT_EQ(listener.ends, 1);
  EXPECT_FALSE(task.IsRunning());
}

} // namespace
