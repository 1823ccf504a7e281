// Level one won, then the program ended while its won screen is still open:
// what the level earned is kept for the next start.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The won result shows by frame 1600.
constexpr long kWonShown = 1620;

// A level lasts minutes under the sanitizers: played in the optimised build
// only, like the other level plays.
class WonLevelKept : public ::testing::Test {
protected:
  void SetUp() override
  {
#ifdef SR_SANITIZED
    GTEST_SKIP() << "played in the optimised build";
#endif
  }

  // The record left behind holds level one's stars and coins, and a restart
  // on the same folder keeps them when it saves again (entering the
  // restaurant saves).
  static void ExpectLevelOneKept(const std::string& dir)
  {
    auto record = std::make_unique<Ovenfly::SSaveData>();
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    const uint32_t coins = record->coins;
    EXPECT_GT(coins, 0u);
    EXPECT_EQ(record->locations[0].bestResult[0], 3);
    EXPECT_EQ(record->locations[0].highestLevel, 2);

    const SRun restart = RunHeadless(dir, {"--frames", "400", "--input", WriteInput(dir, EnterRestaurant())});
    ASSERT_TRUE(restart.exited && restart.status == 0) << restart.err;
    ASSERT_TRUE(ReadGameRecord(dir, *record));
    EXPECT_EQ(record->coins, coins);
    EXPECT_EQ(record->locations[0].bestResult[0], 3);
    EXPECT_EQ(record->locations[0].highestLevel, 2);
  }
};

TEST_F(WonLevelKept, ARunWhoseFramesEndOnTheWonScreenKeepsTheLevel)
{
  const std::string dir = MakeTestDir("WonFramesEnd");
  const SRun run =
      RunHeadless(dir, {"--frames", std::to_string(kWonShown), "--input", WriteInput(dir, ServeLevelOne().Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectLevelOneKept(dir);
}

TEST_F(WonLevelKept, ASignalWhileTheWonScreenShowsKeepsTheLevel)
{
  const std::string dir = MakeTestDir("WonSignal");
  CPlayScript play = ServeLevelOne();
  const std::string shot = dir + "/won.png";
  play.Shot(kWonShown, shot);
  ASSERT_EQ(RunUntilShotThenSignal(dir, play.Text(), shot), "");
  // The won result over the shaded kitchen was on the screen.
  ExpectSpots(shot, {{640, 150, {250, 200, 40, 255}}, kShadedCrate});
  ExpectLevelOneKept(dir);
}

} // namespace
