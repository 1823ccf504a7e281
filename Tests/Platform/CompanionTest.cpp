/*
 * Checks small companion and system services that need no answers file: notifications, resume
 * count, busy indicator, text escaping, identity, system name, ad system state and clipboard. Most
 * of them keep their state for the whole process, so tests reset it before or after use. The
 * parsing and escaping tests instead compare texts from a table.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/AdSystem.h"
#include "Platform/Companion/LocalNotifications.h"
#include "Platform/Companion/SystemInfo.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/BusyIndicator.h"
#include "Platform/System/Clipboard.h"
#include "Platform/System/DataFolder.h"
#include "Tests/Common/FatalCatcher.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

namespace {

using namespace Platform;

TEST(LocalNotifications, OnlyAPositiveDelaySchedules)
{
  Companion::ClearScheduledNotifications();
  struct Case {
    double delay;
    bool scheduled;
  };
  // NaN is in the list because each comparison with it is false: a check that only turned away
  // delays of zero or less would let it through.
  const Case cases[] = {{86400.0, true}, {0.5, true}, {0.0, false}, {-1.0, false}, {std::nan(""), false}};
  for (const Case& c : cases)
    Companion::ScheduleLocalNotification("title", c.delay, "body");
  const auto scheduled = Companion::GetScheduledNotifications();
  // Stops here on a wrong count, because the lines below index both entries.
  ASSERT_EQ(scheduled.size(), 2u);
  EXPECT_EQ(scheduled[0].title, "title");
  EXPECT_EQ(scheduled[0].delaySeconds, 86400.0);
  EXPECT_EQ(scheduled[0].body, "body");
  // The two accepted delays keep the order in which they were scheduled.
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
  // Shown twice and hidden once must end hidden: the indicator is a state, not a count of callers.
  System::SetBusyIndicator(true);
  System::SetBusyIndicator(false);
  EXPECT_FALSE(System::IsBusyIndicatorShown());
}

TEST(CompanionUtils, EscapeTextKeepsOnlyUnreservedCharacters)
{
  // Escaping works on bytes: the two UTF-8 bytes of the accented letter become %C3 and %A9. A
  // space becomes %20, not a plus, and the percent sign is escaped too.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Az09-._~", "Az09-._~"},
      {"a b&c=d/e?", "a%20b%26c%3Dd%2Fe%3F"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"100%", "100%25"},
  };
  for (const auto& [text, escaped] : cases)
    EXPECT_EQ(Companion::Utils::EscapeText(text), escaped) << text;
}

TEST(CompanionUtils, TheIdentityIsMadeOnceAndKeptInTheDataFolder)
{
  const std::string first = MakeTestDir("companion_identity_a");
  // The test does not create this subfolder itself.
  System::SetDataFolder(first + "/not-yet");
  const std::string identity = Companion::Utils::GetIdentityText();
  EXPECT_EQ(identity.size(), 32u);
  EXPECT_EQ(Companion::Utils::GetIdentityText(), identity);
  System::SetDataFolder(MakeTestDir("companion_identity_b"));
  EXPECT_NE(Companion::Utils::GetIdentityText(), identity) << "another folder, another identity";
  // Going back must bring back the first identity, which shows that it belongs to the folder and
  // is not made anew at each change.
  System::SetDataFolder(first + "/not-yet");
  EXPECT_EQ(Companion::Utils::GetIdentityText(), identity);
  System::SetDataFolder("");
}

TEST(CompanionSystemInfo, TheOsReleaseGivesItsPrettyNameElseItsName)
{
  // PRETTY_NAME wins even when NAME comes first. Values may stand in double quotes, single quotes
  // or none, and an escaped quote loses its backslash.
  const std::pair<const char*, const char*> cases[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n", "Debian GNU/Linux 12 (bookworm)"},
      {"NAME='Arch'\nID=arch\n", "Arch"},
      {"NAME=Plain\n", "Plain"},
      {"PRETTY_NAME=\"Say \\\"hi\\\"\"\n", "Say \"hi\""},
      {"ID=none\n", ""},
  };
  for (const auto& [text, name] : cases)
    EXPECT_EQ(Companion::SystemInfo::ParseOsRelease(text), name) << text;
}

TEST(CompanionAdSystem, FollowsTheAppsVisibility)
{
  Companion::AdSystem::ResetState();
  Companion::AdSystem::Prepare(-1);
  Companion::AdSystem::Start();
  Companion::AdSystem::OnAppHidden();
  // This is a copy of the state at this moment, so the check after OnAppShown asks again.
  Companion::AdSystem::State state = Companion::AdSystem::GetState();
  EXPECT_TRUE(state.prepared && state.started);
  EXPECT_FALSE(state.appShown);
  Companion::AdSystem::OnAppShown();
  EXPECT_TRUE(Companion::AdSystem::GetState().appShown);
  Companion::AdSystem::ResetState();
}

TEST(Clipboard, WithoutADisplayTheCopyStaysInTheProcess)
{
  // The three bytes after the dash are one euro sign in UTF-8 and must come back unchanged.
  System::SetClipboardText("PROMO-\xE2\x82\xAC");
  EXPECT_EQ(System::GetClipboardText(), "PROMO-\xE2\x82\xAC");
}

} // namespace
