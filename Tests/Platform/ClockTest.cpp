/*
 * Checks that the wall clock and tick sources can be replaced and restored, and that calendar
 * conversion with a fixed offset works in both directions.
 */
#include "Platform/System/Clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace Platform::System;

TEST(Clock, RealSourcesRunAndTestSourcesReplaceThem)
{
  const int64_t wall = WallClockMicroseconds();
  // Two seconds of slack allow for the two clocks being read at different moments.
  EXPECT_NEAR(double(wall / 1000000), double(std::time(nullptr)), 2.0);
  const uint64_t first = TickMilliseconds();
  EXPECT_LE(first, TickMilliseconds());

  SetWallClockSource([] { return int64_t(42); });
  SetTickSource([] { return uint64_t(7); });
  EXPECT_EQ(WallClockMicroseconds(), 42);
  EXPECT_EQ(TickMilliseconds(), 7u);
  // Null brings the real source back; without it, later tests in this process would still read 42
  // and 7.
  SetWallClockSource(nullptr);
  SetTickSource(nullptr);
  EXPECT_GT(WallClockMicroseconds(), 42);
}

TEST(Clock, LocalCalendarUsesTheStandardOffsetBothWays)
{
  struct Case {
    int32_t offset;
    int64_t utc;
    int year, month, day, hour, minute;
  };
  // 2024-07-01 12:30:00 UTC, in summer: no daylight saving is added.
  const Case cases[] = {{0, 1719837000, 2024, 7, 1, 12, 30},
                        {3600, 1719837000, 2024, 7, 1, 13, 30},
                        {-5 * 3600, 1719837000, 2024, 7, 1, 7, 30},
                        {13 * 3600, 1719837000, 2024, 7, 2, 1, 30}};
  // An offset of 13 hours turns 12:30 into 01:30 on the next day, so the carry into the date is
  // covered too.
  for (const Case& c : cases) {
    SetLocalUtcOffset(c.offset);
    const std::tm local = ToLocalCalendar(c.utc);
    EXPECT_EQ(local.tm_year + 1900, c.year) << c.offset;
    EXPECT_EQ(local.tm_mon + 1, c.month) << c.offset;
    EXPECT_EQ(local.tm_mday, c.day) << c.offset;
    EXPECT_EQ(local.tm_hour, c.hour) << c.offset;
    EXPECT_EQ(local.tm_min, c.minute) << c.offset;
    EXPECT_EQ(FromLocalCalendar(local), c.utc) << c.offset;
  }
  SetLocalUtcOffset(0, true);
}

} // namespace
