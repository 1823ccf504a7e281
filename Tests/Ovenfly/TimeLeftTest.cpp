/*
 * Checks how the time left until an end is split into hours, minutes and seconds, and when the
 * record reports a change. The fixture puts its own member in place of the wall clock, so a test
 * moves time by adding to wall and never waits.
 */
#include <gtest/gtest.h>

#include "Platform/System/Clock.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovTimeLeft.h"

namespace {

using namespace Ovenfly;

constexpr int64_t kSecond = 1000000;
constexpr int32_t kNow = 5000;

class TimeLeft : public ::testing::Test {
protected:
  void SetUp() override
  {
    // A shift left over from elsewhere would move the current time away from kNow.
    SetClockShift(0);
    Platform::System::SetWallClockSource([this] { return wall; });
  }
  // The source captures the fixture, so it is removed before the fixture is destroyed.
  void TearDown() override { Platform::System::SetWallClockSource(nullptr); }

  int64_t wall = kNow * kSecond + 250;
};

TEST_F(TimeLeft, SplitsTheWholeSecondsLeft)
{
  struct Case {
    int32_t ahead;
    bool running;
    int32_t remaining, hours, minutes, seconds;
  };
  // 3725 is 1 * 3600 + 2 * 60 + 5. An end in the current second still counts as running with 0
  // left, a past end is held at 0, and hours go on beyond 24.
  const Case cases[] = {
      {3725, true, 3725, 1, 2, 5},
      {0, true, 0, 0, 0, 0},
      {-30, false, 0, 0, 0, 0},
      {100 * 3600 + 59, true, 100 * 3600 + 59, 100, 0, 59},
  };
  for (const Case& c : cases) {
    STimeLeft left;
    EXPECT_EQ(left.Update(STimeValue{kNow + c.ahead, 999999}), c.running) << c.ahead;
    EXPECT_EQ(left.remaining, c.remaining) << c.ahead;
    EXPECT_EQ(left.hours, c.hours) << c.ahead;
    EXPECT_EQ(left.minutes, c.minutes) << c.ahead;
    EXPECT_EQ(left.seconds, c.seconds) << c.ahead;
  }
}

TEST_F(TimeLeft, ChangedIsSetOnlyByANewSplitAndNeverClearedByUpdate)
{
  STimeLeft left;
  EXPECT_TRUE(left.changed) << "a fresh record has no text yet";
  left.changed = false;
  EXPECT_FALSE(left.Update(STimeValue{kNow - 10, 0}));
  EXPECT_FALSE(left.changed) << "already 0:00:00";

  const STimeValue end{kNow + 90, 0};
  EXPECT_TRUE(left.Update(end));
  EXPECT_TRUE(left.changed);
  left.changed = false;
  // 250 + 500000 microseconds still lie within second 5000, so 90 are left; the full second added
  // later makes it 89.
  wall += kSecond / 2; // the same second
  EXPECT_TRUE(left.Update(end));
  EXPECT_FALSE(left.changed);
  wall += kSecond;
  EXPECT_TRUE(left.Update(end));
  EXPECT_TRUE(left.changed);
  EXPECT_TRUE(left.Update(end));
  EXPECT_TRUE(left.changed) << "only the reader clears it";
}

} // namespace
