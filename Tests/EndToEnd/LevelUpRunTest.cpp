// A player who reached level 2 without seeing it meets the level-up pop-up
// on the restaurant map, which pays the level's bonus; without a wallet
// session the next map built asks the player to sign in to the cloud.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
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

// The pop-up's OK, and the level selection's back button.
constexpr SPoint kLevelUpOk{640, 430};
constexpr SPoint kLevelsBack{478, 538};
// The cloud sign-in's parchment, its green tick and red cross.
constexpr SSpot kSignInPanel{640, 340, {230, 215, 180, 255}}, kSignInTick{520, 410, {47, 148, 67, 255}},
    kSignInCross{700, 410, {200, 50, 50, 255}};

// Online with a wallet that refuses every log-in, the level-up is closed
// with no session: once the map is built again, after a visit to a
// restaurant, it asks the player to sign in to the cloud.
TEST(LevelUpRun, ALevelUpClosedWithoutAWalletSessionOpensTheCloudSignInOnTheNextMap)
{
  const std::string dir = MakeTestDir("LevelUpSignIn");
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.xpLevel = 2;
    record.xp = 10;
    record.pendingLevelUps = 1;
  }));
  StandIns servers(dir, {{"walletVerdict", {{"status", "not-allowed"}, {"kind", "login"}, {"count", 1000}}}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  // The OK once the pop-up shows, then into the first restaurant once the
  // map has settled, and back.
  CPlayScript play(Later(EnterRestaurant(), 250));
  play.Tap(300, kLevelUpOk);
  play.Tap(500, kLevelsBack);
  const std::string shot = dir + "/signin.png";
  play.Shot(700, shot);
  ASSERT_EQ(RunUntil(dir, servers, WithMouse(play.Text()), shot, "wallet login", 1), 0);
  const std::string journal = servers.Text();
  EXPECT_EQ(CountOf(journal, "wallet login"), CountOf(journal, "verdict not-allowed\n")) << journal;
  // The sign-in's parchment with its tick and cross over the shaded map.
  ExpectSpots(shot, {kSignInPanel, kSignInTick, kSignInCross});
  EXPECT_TRUE(HasDarkTextNear(shot, 640, 256)) << "the title";
}

} // namespace
