/*
 * Checks when a returning player gets the daily welcome, the holiday bonus or the two-weeks
 * reward. A test sets the clock and the save record, lets Ready build the central object, switches
 * the fake server's readiness and then calls the check itself or the delegate that takes the
 * server's answer. Results are read from three places: recorded ShowDialog events, the log lines
 * of the fake parts, and the save record. Logged out, the game decides by itself; logged in, it
 * asks the server.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

#include "Src/Game/ovReturnRewards.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovInfoSaver.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

constexpr int kShowDialog = int(EUserEventType::ShowDialog);
// 2024-05-02 00:00:00 UTC; the local zone is UTC.
constexpr int32_t kMidnight = 1714608000;
constexpr int32_t kHour = 3600;

class ReturnRewards : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The source counts in microseconds. The widening comes before the multiplication, since
    // 1714608000 × 1000000 does not fit 32 bits.
    Platform::System::SetWallClockSource([this] { return int64_t(now) * 1000000; });
    // With offset 0 a local calendar day starts exactly at kMidnight.
    Platform::System::SetLocalUtcOffset(0);
    dispatcher.AddHandler(&events, kShowDialog);
  }
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
    // The source captures this fixture, so it must be gone before the fixture is.
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetLocalUtcOffset(0, true);
  }
  // Building and Init mark the save and write log lines of their own; both are cleared here so
  // that a test sees just what it causes. Recorded events are not cleared: a test that loops over
  // cases does that itself.
  CGameData& Ready()
  {
    CGameData& central = Make(true, AllParts());
    central.Init();
    central.ClearSaveDirty();
    log.lines.clear();
    return central;
  }
  // Read anew at each clock query, so changing it moves time in the middle of a test.
  int32_t now = kMidnight;
  EventRecorder events;
};

// What counts is the calendar day, not the hours between visits; consecutive days raise the count,
// a gap restarts it at 1.
TEST_F(ReturnRewards, LocalWelcomeComesOnANewCalendarDay)
{
  struct Case {
    const char* name;
    int32_t lastVisit;
    int32_t visit;
    bool welcome;
    int days;
  };
  // From 23:00 to 00:30 is only 1.5 hours, yet a new day: 4 becomes 5. From 23:00 to 23:30 nothing
  // changes. From 10:00 to midnight after next is 38 hours, but the day between was missed, so the
  // count is 1 again.
  const Case cases[] = {
      {"after midnight", kMidnight - 1 * kHour, kMidnight + kHour / 2, true, 5},
      {"same evening", kMidnight - 1 * kHour, kMidnight - kHour / 2, false, 4},
      {"50 hours later", kMidnight - 1 * kHour, kMidnight + 49 * kHour, true, 1},
      {"a day missed", kMidnight - 14 * kHour, kMidnight + 24 * kHour, true, 1},
      {"last visit ahead", kMidnight + 5 * kHour, kMidnight, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now = c.visit;
    data->lastDailyVisit = {c.lastVisit, 0};
    data->consecutiveDays = 4;
    events.ids.clear();
    events.values.clear();
    CGameData& central = Ready();
    // The server part is ready but nobody is logged in, so the decision is made locally.
    server->secondReady = true;
    central.CheckWelcomeBonus();
    EXPECT_EQ(central.GetConsecutiveDays(), c.days);
    EXPECT_EQ(events.values, c.welcome ? std::vector<int>{35} : std::vector<int>{});
    EXPECT_FALSE(central.IsWelcomePending()) << "the dialog was opened, or none was due";
    // A last visit in the future would hold back later welcomes, so it is pulled back to the
    // present and the save is marked for writing.
    if (c.lastVisit > c.visit) {
      EXPECT_EQ(data->lastDailyVisit.seconds, c.visit);
      EXPECT_TRUE(central.IsSaveDirty());
    }
    central.CheckWelcomeBonus();
    EXPECT_EQ(events.ids.size(), c.welcome ? 1u : 0u) << "decided once a run";
    // Each case gets a central object of its own; its managers are released before it is
    // destroyed.
    game->ReleaseManagers();
    game.reset();
  }
}

class Holidays : public FakePart<NullDialogManager> {
public:
  using FakePart::FakePart;
  void TryShowHolidayDailyBonus() override { Note("TryShowHolidayDailyBonus"); }
};

TEST_F(ReturnRewards, NoWelcomeOffersTheHolidayBonusInstead)
{
  SGameParts parts = AllParts();
  parts.dialogs = [this](CGameData&) -> IDialogManager* { return new Holidays(log, "Dialogs"); };
  // 23:00 and 23:30 of the same day, so no welcome is due.
  data->lastDailyVisit = {kMidnight - kHour, 0};
  now = kMidnight - kHour / 2;
  CGameData& central = Make(true, parts);
  central.Init();
  log.lines.clear();
  server->secondReady = true;
  central.CheckWelcomeBonus();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Dialogs.TryShowHolidayDailyBonus"});
  log.lines.clear();
  // This answer holds the bonus alone and comes after the welcome was decided against: the extra
  // is cleared and the holiday bonus is offered once more.
  server->extras = {{"daily.bonus", "1"}};
  central.ApplyDailyReward();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Server.ClearExtra daily", "Dialogs.TryShowHolidayDailyBonus"}));
  EXPECT_FALSE(central.IsWelcomePending());
}

// Only the first occasion in the list decides. DailyPending in front keeps Christmas from being
// marked, and an unknown name or an empty list marks nothing.
TEST_F(ReturnRewards, TheWelcomeMarksTheLeadingOccasion)
{
  struct Case {
    std::vector<std::string> occasions;
    bool marked;
  };
  const Case cases[] = {{{"Christmas", "Birthday"}, true},
                        {{"Birthday"}, true},
                        {{"DailyPending", "Christmas"}, false},
                        {{"Nameday"}, false},
                        {{}, false}};
  for (const Case& c : cases) {
    // 23:00 to 01:00 crosses midnight, so a welcome is due in each case and the mark depends on
    // the occasions alone.
    data->lastDailyVisit = {kMidnight - kHour, 0};
    now = kMidnight + kHour;
    *data->Word(68183) = 0;
    CGameData& central = Ready();
    central.GetOccasions().assign(c.occasions.begin(), c.occasions.end());
    server->secondReady = true;
    central.CheckWelcomeBonus();
    EXPECT_EQ(*data->Word(68183), c.marked ? 2 : 0) << (c.occasions.empty() ? "none" : c.occasions[0]);
    game->ReleaseManagers();
    game.reset();
  }
  // The lookup heeds upper and lower case: the second spelling is not recognised as Halloween.
  EXPECT_EQ(OccasionIdFromName("Halloween"), 6);
  EXPECT_EQ(OccasionIdFromName("halloween"), 32);
}

TEST_F(ReturnRewards, AWelcomeShownByTheServerTodayIsNotShownAgain)
{
  const int32_t serverNow = kMidnight + 10 * kHour;
  struct Case {
    int32_t lastServerWelcome;
    bool shown;
  };
  // It is 10:00 server time. A server welcome at 01:00 today blocks another; one at 23:00
  // yesterday, or 0 for none, does not.
  for (const Case& c : {Case{kMidnight + kHour, false}, Case{kMidnight - kHour, true}, Case{0, true}}) {
    // 60 hours before the visit, so by the last visit alone a welcome would be due.
    data->lastDailyVisit = {kMidnight - 50 * kHour, 0};
    data->lastServerWelcome = c.lastServerWelcome;
    now = serverNow;
    events.ids.clear();
    CGameData& central = Ready();
    server->ready = true;
    server->companionTime = serverNow;
    central.CheckWelcomeBonus();
    EXPECT_EQ(events.ids.size(), c.shown ? 1u : 0u) << c.lastServerWelcome;
    // Showing the welcome stores the server's time, which is what blocks a second one that day.
    EXPECT_EQ(data->lastServerWelcome, c.shown ? serverNow : c.lastServerWelcome);
    EXPECT_FALSE(central.IsWelcomePending());
    if (!c.shown) {
      EXPECT_EQ(central.GetConsecutiveDays(), 1) << "the count restarted";
      EXPECT_EQ(data->lastDailyVisit.seconds, serverNow);
    }
    game->ReleaseManagers();
    game.reset();
  }
}

TEST_F(ReturnRewards, WelcomeWaitsForTheOnlineParts)
{
  data->lastDailyVisit = {kMidnight - 30 * kHour, 0};
  CGameData& central = Ready();
  // 30 hours before midnight would be enough for a welcome, but with neither part ready the call
  // must leave the decision open for a later one.
  central.CheckWelcomeBonus();
  EXPECT_TRUE(events.ids.empty());
  EXPECT_EQ(central.GetConsecutiveDays(), 0) << "nothing decided while neither part is ready";
  // Logged in, the server decides.
  server->secondReady = true;
  server->loggedIn = true;
  central.CheckWelcomeBonus();
  EXPECT_TRUE(log.lines.empty()) << "the wallet has not answered yet";
  server->walletReady = true;
  central.CheckWelcomeBonus();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Server.RequestDaily"});
  // The request went out already, so repeating the check sends no second one.
  central.CheckWelcomeBonus();
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ReturnRewards, TheDailyAnswerSetsTheDaysAndAWelcome)
{
  CGameData& central = Ready();
  server->extras = {{"daily.daysStraight", "6"}, {"daily.lastDate", "12345"}, {"daily.bonus", "1"}};
  // The delegate is given no object; it reaches the central object on its own, so Ready has to
  // come first.
  SDailyRewardDelegate().OnSuccess();
  EXPECT_EQ(data->consecutiveDays, 6);
  EXPECT_EQ(central.GetConsecutiveDays(), 6);
  EXPECT_EQ(data->lastDailyVisit.seconds, 12345);
  // Tested as a bit, so other bits of the word may be set.
  EXPECT_EQ(*data->Word(68183) & 2, 2);
  EXPECT_TRUE(central.IsWelcomePending());
  EXPECT_TRUE(central.IsSaveDirty());
  EXPECT_EQ(log.lines, std::vector<std::string>{"Server.ClearExtra daily"});
}

TEST_F(ReturnRewards, TwoWeeksNeedMoreThanFourteenDaysSinceTheLastSuspension)
{
  now = kMidnight;
  data->twoWeeksArmed = 1;
  // 1209600 seconds are 14 × 86400. The comparison is strict: the reward comes at 1209601 seconds,
  // after the clock moves on by one.
  data->lastSuspension = {kMidnight - 1209600, 0};
  CGameData& central = Ready();
  central.CheckTwoWeeksReward();
  EXPECT_EQ(data->twoWeeksArmed, 1) << "no suspension yet in this run";
  // Set by hand in place of a real suspension.
  central.m_bNoSuspension = false;
  central.CheckTwoWeeksReward();
  EXPECT_EQ(data->twoWeeksArmed, 1) << "exactly fourteen days";
  EXPECT_TRUE(central.GetResultMessages().empty());
  now += 1;
  server->companionTime = 777;
  central.CheckTwoWeeksReward();
  EXPECT_EQ(data->twoWeeksArmed, 0);
  // The reward's time is the server's 777, not the wall clock.
  EXPECT_EQ(data->lastTwoWeeksReward, 777);
  ASSERT_EQ(central.GetResultMessages().size(), 1u);
  EXPECT_EQ(central.GetResultMessages().front().kind, 4);
  EXPECT_EQ(central.GetResultMessages().front().gems, 5);
  EXPECT_TRUE(central.GetResultMessages().front().credit);
}

TEST_F(ReturnRewards, TwoWeeksAskTheWalletWhileLoggedIn)
{
  data->twoWeeksArmed = 1;
  CGameData& central = Ready();
  server->loggedIn = true;
  // No suspension has happened in this run, which held back the local reward in the test above.
  // Logged in, the armed flag is enough; it is cleared when the request goes out, not when the
  // answer comes.
  central.CheckTwoWeeksReward();
  EXPECT_EQ(data->twoWeeksArmed, 0);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Server.RequestTwoWeeks"});

  log.lines.clear();
  server->extras = {{"twoWeeks.gems", "12"}};
  STwoWeeksRewardDelegate().OnSuccess();
  // The 12 gems of the answer go to the pending amounts, with 0 for the other kind.
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Server.ClearExtra twoWeeks", "Server.AddPendingAmounts 0 12"}));
  EXPECT_EQ(central.GetResultMessages().size(), 1u);
  // Logged out, the answer is still cleared away but adds no amounts.
  server->loggedIn = false;
  log.lines.clear();
  STwoWeeksRewardDelegate().OnSuccess();
  EXPECT_EQ(log.lines, std::vector<std::string>{"Server.ClearExtra twoWeeks"});
}

} // namespace
