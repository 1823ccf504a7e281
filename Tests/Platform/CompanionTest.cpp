#include <gtest/gtest.h>

#include "Platform/Companion/LocalNotifications.h"
#include "Platform/System/BusyIndicator.h"
#include "Platform/System/Connectivity.h"

#include <cmath>

namespace {

using namespace Platform;

TEST(LocalNotifications, OnlyAPositiveDelaySchedules)
{
  Companion::ClearScheduledNotifications();
  struct Case {
    double delay;
    bool scheduled;
  };
  const Case cases[] = {{86400.0, true}, {0.5, true}, {0.0, false}, {-1.0, false}, {std::nan(""), false}};
  for (const Case& c : cases)
    Companion::ScheduleLocalNotification("title", c.delay, "body");
  const auto scheduled = Companion::GetScheduledNotifications();
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].title, "title");
  EXPECT_EQ(scheduled[0].delaySeconds, 86400.0);
  EXPECT_EQ(scheduled[0].body, "body");
  EXPECT_EQ(scheduled[1].delaySeconds, 0.5);
  Companion::ClearScheduledNotifications();
  EXPECT_TRUE(Companion::GetScheduledNotifications().empty());
}

TEST(LocalNotifications, ResumptionsAreCounted)
{
  Companion::ResetResumeCount();
  Companion::NotifyResumed();
  Companion::NotifyResumed();
  EXPECT_EQ(Companion::GetResumeCount(), 2);
  Companion::ResetResumeCount();
}

TEST(BusyIndicator, KeepsTheLastState)
{
  System::SetBusyIndicator(true);
  EXPECT_TRUE(System::IsBusyIndicatorShown());
  System::SetBusyIndicator(true);
  System::SetBusyIndicator(false);
  EXPECT_FALSE(System::IsBusyIndicatorShown());
}

TEST(Connectivity, TestsFixTheAnswer)
{
  System::SetInternetAvailable(false);
  EXPECT_FALSE(System::IsInternetAvailable());
  System::SetInternetAvailable(true);
  EXPECT_TRUE(System::IsInternetAvailable());
  System::SetInternetAvailable(std::nullopt);
  // The machine's own answer: only that asking works.
  (void)System::IsInternetAvailable();
}

} // namespace
