/*
 * Checks how game time is made from the wall clock, the clock shift, the monotonic tick and the
 * server. The fixture feeds the clock functions from its own wall and tick members, so a test
 * moves time simply by assigning to them. The sources, the shift and the UTC offset outlive a
 * fixture, so TearDown resets them once the base class has finished.
 */
#include "Tests/Ovenfly/GameDataTestSupport.h"

namespace {

using namespace Ovenfly;

// Wall time is counted in microseconds.
constexpr int64_t kSecond = 1000000;

class GameClock : public GameDataTest {
protected:
  void SetUp() override
  {
    GameDataTest::SetUp();
    Platform::System::SetWallClockSource([this] { return wall; });
    Platform::System::SetTickSource([this] { return tick; });
    Platform::System::SetLocalUtcOffset(0);
  }
  // The two sources capture this fixture, so they must be gone before it is destroyed.
  void TearDown() override
  {
    GameDataTest::TearDown();
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetTickSource(nullptr);
    Platform::System::SetLocalUtcOffset(0, true);
    SetClockShift(0);
  }
  int64_t wall = 1000 * kSecond + 250;
  // Milliseconds: this reads as 50 s.
  uint64_t tick = 50000;
};

TEST_F(GameClock, ServerTimeOnlyWhileTheWalletIsLoggedInAndKnowsIt)
{
  SetClockShift(100);
  CGameData& central = Make(true, AllParts());
  struct Case {
    bool initialised;
    bool loggedIn;
    int64_t serverTime;
    int32_t seconds;
    int32_t micro;
  };
  // Without a usable server time the answer is the wall clock less the shift: 1000 - 100 = 900 s,
  // with the 250 microseconds kept. Zero and negative server times count as unknown. In the first
  // row the bits above the low 32 are dropped, so 2^32 + 5000 gives 5000.
  const Case cases[] = {{true, true, (int64_t(1) << 32) + 5000, 5000, 0},
                        {true, true, 0, 900, 250},
                        {true, true, -8, 900, 250},
                        {true, false, 5000, 900, 250},
                        {false, true, 5000, 900, 250}};
  for (const Case& c : cases) {
    if (c.initialised)
      central.Init();
    server->loggedIn = c.loggedIn;
    server->serverTime = c.serverTime;
    const STimeValue now = STimeValue::Unpack(GetGameTime());
    if (!c.initialised)
      continue;
    EXPECT_EQ(now.seconds, c.seconds) << c.loggedIn << " " << c.serverTime;
    EXPECT_EQ(now.microseconds, c.micro) << c.loggedIn << " " << c.serverTime;
    EXPECT_EQ(STimeValue::Unpack(GetLocalGameTime()).seconds, 900) << "local time is never the server's";
  }
}

TEST_F(GameClock, GameTimeBeforeInitIsTheShiftedWallClock)
{
  SetClockShift(30);
  Make(true, AllParts()); // the clock reads the central object
  server->loggedIn = true;
  server->serverTime = 5000;
  // Before Init even a logged-in server with a known time is passed over: 1000 - 30 = 970.
  EXPECT_EQ(STimeValue::Unpack(GetGameTime()).seconds, 970);
  STimeValue value;
  EXPECT_EQ(value.SetToGameTime(), 970);
  EXPECT_EQ(value.microseconds, 250);
  GetWallClockTime(nullptr);
}

TEST_F(GameClock, ResumingKeepsLocalTimeOnTheMonotonicTick)
{
  CGameData& central = Make(false);
  EXPECT_EQ(central.m_startGameTime.seconds, 1000);
  EXPECT_EQ(central.m_startTickSeconds, 50u);
  // Suspended for 30 s while the wall clock was set two hours ahead.
  tick += 30000;
  wall += 7230 * kSecond;
  // The tick went from 50 s to 80 s, so local time must be 1000 + 30 = 1030. The wall clock now
  // reads 8230, and the 7200 between them becomes the shift.
  ResumeClockShift(central.m_startTickSeconds, central.m_startGameTime);
  EXPECT_EQ(GetClockShift(), 7200);
  EXPECT_EQ(STimeValue::Unpack(GetLocalGameTime()).seconds, 1030);
}

TEST_F(GameClock, SecondsSinceDateReadsLocalDatesWithTodayForZeroFields)
{
  // 2024-05-01 14:00:00 UTC.
  wall = int64_t(1714572000) * kSecond;
  struct Case {
    const char* text;
    int32_t offset;
    double seconds;
  };
  // A missing time means midnight, so a bare date of today gives 14 hours. Dates ahead give
  // negative seconds. With an offset of 7200 the local time is 16:00, hence 0 for that row. The
  // last row spans 29 February 2024 and so counts 366 days.
  const Case cases[] = {{"2024-05-01 13:45:00", 0, 900},   {"2024.05.01 13:45", 0, 900},
                        {"2024-05-01", 0, 14 * 3600},       {"0-0-0 13:00:00", 0, 3600},
                        {"0-0-0", 0, 14 * 3600},            {"2024-05-02 14:00:00", 0, -86400},
                        {"2024-05-01 16:00:00", 7200, 0},   {"", 0, 14 * 3600},
                        {"2024:4:30:14:0:0", 0, 86400},     {"2023-05-01 14:00:00", 0, 366 * 86400.0}};
  for (const Case& c : cases) {
    Platform::System::SetLocalUtcOffset(c.offset);
    EXPECT_EQ(SecondsSinceDate(c.text), c.seconds) << c.text << " at offset " << c.offset;
  }
}

} // namespace
