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
// The pop-up's OK, and the level selection's back button.
constexpr SPoint kLevelUpOk{640, 430};
constexpr SPoint kLevelsBack{478, 538};
// The cloud sign-in's parchment, its green tick and red cross.
constexpr SSpot kSignInPanel{640, 340, {230, 215, 180, 255}}, kSignInTick{520, 410, {47, 148, 67, 255}},
    kSignInCross{700, 410, {200, 50, 50, 255}};
// The wallet's no-internet notice's OK, a green face on its parchment.
constexpr SPoint kLevelUpNoInternetOk{640, 407};
constexpr SSpot kLevelUpNoInternetFace{600, 395, {47, 148, 67, 255}};

// Offline, the pop-up's OK pays the bonus once; with no wallet session the
// next map built, after a visit to a restaurant, asks the player to sign
// in to the cloud. Its tick, with no internet, opens the no-internet
// notice over it, whose OK leaves the question, which the cross closes.
// Played by finger.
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

  const COfflineProbe offline(dir);
  ASSERT_NE(offline.Port(), 0);
  CPlayScript play(Later(EnterRestaurant(), 250));
  play.Shot(295, dir + "/levelup.png");
  play.Tap(300, kLevelUpOk);
  play.Tap(500, kLevelsBack);
  play.Shot(700, dir + "/signin.png");
  play.Tap(710, {kSignInTick.x, kSignInTick.y});
  play.Shot(750, dir + "/offline.png");
  play.Tap(760, kLevelUpNoInternetOk);
  play.Shot(790, dir + "/answered.png");
  play.Tap(800, {kSignInCross.x, kSignInCross.y});
  play.Shot(830, dir + "/declined.png");
  const SRun run = RunHeadless(dir, {"--frames", "835", "--input", WriteInput(dir, play.Text())});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  ExpectSpots(dir + "/levelup.png", {kLevelUpPanel});
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->pendingLevelUps, 0);
  EXPECT_EQ(record->coins, coins + kLevelTwoCoins);
  EXPECT_EQ(record->gems, gems + kLevelTwoGems);
  // The question; the notice over it, its title and message dark on its
  // parchment; the question again once the notice is answered; the map.
  ExpectSpots(dir + "/signin.png", {kSignInPanel, kSignInTick, kSignInCross});
  const std::string notice = dir + "/offline.png";
  ExpectSpots(notice, {{500, 340, kSignInPanel.colour}, kLevelUpNoInternetFace});
  EXPECT_TRUE(HasDarkTextNear(notice, 640, 238)) << "the notice's title";
  EXPECT_TRUE(HasDarkTextNear(notice, 640, 310)) << "the notice's message";
  EXPECT_TRUE(HasWhiteTextNear(notice, kLevelUpNoInternetOk.x, kLevelUpNoInternetOk.y)) << "its OK";
  ExpectSpots(dir + "/answered.png", {kSignInPanel, kSignInTick, kSignInCross});
  EXPECT_FALSE(AnyPixelNear(dir + "/declined.png", kSignInCross.x, kSignInCross.y, [](const SRgba& p) {
    return p.r > 180 && p.g < 70 && p.b < 70;
  })) << "the question is still there";
}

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
