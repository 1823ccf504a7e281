// A player who reached level 2 without seeing it meets the level-up pop-up
// on the restaurant map, which pays the level's bonus.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The pop-up's teal panel, right of its OK button.
constexpr SSpot kLevelUpPanel{800, 420, {50, 130, 110, 255}};
// Level 2's bonus in the demo's experience table.
constexpr uint32_t kLevelTwoCoins = 50, kLevelTwoGems = 1;

TEST(LevelUpRun, APendingLevelUpShowsOnTheMapAndPaysItsBonusOnce)
{
  const std::string dir = MakeTestDir("LevelUp");
  // A first run leaves a record; the player is at level 2 with its pop-up pending.
  ASSERT_TRUE(RunHeadless(dir, {"--frames", kOnTheMap, "--input", WriteInput(dir, SkipLogos())}).exited);
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  record->xpLevel = 2;
  record->xp = 10;
  record->pendingLevelUps = 1;
  const uint32_t coins = record->coins, gems = record->gems;
  WriteGameRecord(dir, *record);

  const SRun run = RunHeadless(dir, {"--frames", "400", "--screenshot", dir + "/levelup.png", "--input",
                                     WriteInput(dir, SkipLogos())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/levelup.png", {kLevelUpPanel});
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->pendingLevelUps, 0);
  EXPECT_EQ(record->coins, coins + kLevelTwoCoins);
  EXPECT_EQ(record->gems, gems + kLevelTwoGems);
}

} // namespace
