// A player who last came the day before meets the welcome-back calendar on
// the restaurant map: the day's coins are counted up and granted once, and
// OK closes it by a click as by a tap. With the companion's communicator
// ready (the tap's pass), the record keeps the server's time of the welcome,
// so that another welcome that server day is not shown.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The demo's welcome-back bonus of the third day in a row.
constexpr uint32_t kWelcomeDayThreeCoins = 100;
// The calendar's OK button, and today's coin counter in the third cell.
constexpr int kWelcomeOkX = 640, kWelcomeOkY = 443;
constexpr int kWelcomeCounterX = 553, kWelcomeCounterY = 365;
// The calendar's teal panel, left of its OK button.
constexpr SSpot kWelcomePanel{400, 450, {50, 130, 110, 255}};
// The calendar has shown and counted the day's coins by this frame.
constexpr int kWelcomeCounted = 330;
// While it counts, today's cell (the third) in its orange inside a white
// frame, the days done in pale green and the days ahead in grey.
constexpr int kWelcomeCounting = 200;
constexpr SSpot kWelcomeToday{530, 290, {245, 170, 60, 255}}, kWelcomeTodayFrame{521, 290, {255, 255, 255, 255}},
    kWelcomeDone{444, 290, {200, 230, 180, 255}}, kWelcomeAhead{640, 290, {215, 215, 215, 255}};

// Yesterday's visit as the second day in a row.
bool PrepareWelcomeRecord(const std::string& dir, uint32_t& coins)
{
  return PrepareGameRecord(dir, [&coins](Ovenfly::SSaveData& record) {
    record.lastDailyVisit.seconds = int32_t(std::time(nullptr) - 86400);
    record.consecutiveDays = 2;
    coins = record.coins;
  });
}

struct SWelcomeClose {
  const char* name;
  std::string (*press)(int frame);
  // The communicator answers its start as ready, not failed.
  bool communicatorReady;
};

std::string WelcomeClick(int frame)
{
  const std::string at = std::to_string(kWelcomeOkX) + " " + std::to_string(kWelcomeOkY);
  return std::to_string(frame) + " mouse-move " + at + "\n" + std::to_string(frame + 2) + " mouse-down " + at + "\n" +
         std::to_string(frame + 6) + " mouse-up " + at + "\n";
}

std::string WelcomeTap(int frame)
{
  const std::string at = std::to_string(kWelcomeOkX) + " " + std::to_string(kWelcomeOkY);
  return std::to_string(frame) + " touch-down 1 " + at + "\n" + std::to_string(frame + 4) + " touch-up 1 " + at + "\n";
}

TEST(WelcomeRun, TheDayAfterALastVisitTheCalendarCountsTheDaysCoinsAndClosesByClickOrTap)
{
  for (const SWelcomeClose& close :
       {SWelcomeClose{"Click", &WelcomeClick, false}, SWelcomeClose{"Tap", &WelcomeTap, true}}) {
    SCOPED_TRACE(close.name);
    const std::string dir = MakeTestDir(std::string("Welcome") + close.name);
    uint32_t coins = 0;
    ASSERT_TRUE(PrepareWelcomeRecord(dir, coins));
    // The server's clock is the machine's unless the run is moved out of a
    // challenge period, which the answers then name.
    if (close.communicatorReady)
      std::ofstream(dir + "/data/companion-answers") << "communicator=ready\n";
    KeepOutOfChallengePeriods(dir + "/data");
    const std::string answers = ReadText(dir + "/data/companion-answers");
    const size_t moved = answers.find("server-time=");
    const int64_t serverStart =
      moved == std::string::npos ? int64_t(std::time(nullptr)) : std::stoll(answers.substr(moved + 12));
    const std::string script = SkipLogos() + std::to_string(kWelcomeCounting) + " screenshot " + dir +
                               "/counting.png\n" + std::to_string(kWelcomeCounted) + " screenshot " + dir +
                               "/counted.png\n" + close.press(kWelcomeCounted + 10);
    const SRun run = RunHeadless(dir, {"--frames", std::to_string(kWelcomeCounted + 60), "--screenshot",
                                       dir + "/closed.png", "--input", WriteInput(dir, script)});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    ExpectSpots(dir + "/counting.png", {kWelcomeToday, kWelcomeTodayFrame, kWelcomeDone, kWelcomeAhead});
    // The counter has reached the day's coins, in dark brown on the day's cell.
    ExpectSpots(dir + "/counted.png", {kWelcomePanel});
    EXPECT_TRUE(HasDarkTextNear(dir + "/counted.png", kWelcomeCounterX, kWelcomeCounterY));
    EXPECT_TRUE(HasWhiteTextNear(dir + "/counted.png", kWelcomeOkX, kWelcomeOkY)) << "OK carries its caption";
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->coins, coins + kWelcomeDayThreeCoins);
    EXPECT_EQ(record->consecutiveDays, 3);
    if (close.communicatorReady) {
      EXPECT_GE(record->lastServerWelcome, serverStart) << "the welcome's server time";
      EXPECT_LT(record->lastServerWelcome, serverStart + 600) << "the welcome's server time";
    } else {
      EXPECT_EQ(record->lastServerWelcome, 0) << "no server time without a ready communicator";
    }
    EXPECT_FALSE(HasDarkTextNear(dir + "/closed.png", kWelcomeCounterX, kWelcomeCounterY)) << "the calendar has closed";
  }
}

} // namespace
