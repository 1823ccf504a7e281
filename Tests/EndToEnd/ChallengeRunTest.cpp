// A challenge offered online: with the server's clock inside a challenge
// period, the coffee cart's challenge joined in the period before ends with
// its consolation, the reward dialog naming the restaurant, then the first
// restaurant is selected, the wallet server is told, and the participation
// dialog opens over the map. Taking part pays its price and opens the
// restaurant's information with the challenge's time left and reward, and
// the restaurant on its challenge level; in the optimised build that level is
// played and won and the reward dialog, naming the first restaurant, credits
// the reward from its OK.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// An hour into the next challenge period.
int64_t InsideAChallengePeriod()
{
  const int64_t now =
    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const int64_t cycles = (now - kChallengeCycleStart) / kChallengeCycle + 1;
  return kChallengeCycleStart + cycles * kChallengeCycle + 3600;
}

// The record's wallet words: a player token the stand-in gave and the
// account set up, so that no migration replaces what the game reports.
constexpr int kChallengePlayerToken = 273712;
constexpr int kChallengeWalletFlags = 272744;
constexpr int32_t kChallengeAccountSetUp = 1;

// The participation dialog's buttons, the information's play, the
// challenge level in the level selection, the reward dialog's OK.
constexpr SPoint kTakePart{568, 436}, kCloseChallenge{712, 436};
constexpr SPoint kChallengeLevel{410, 202}, kRewardOk{640, 427};
// The reward dialog's line naming the challenge's restaurant.
constexpr SPoint kRestaurantName{640, 265};
// The information's challenge part, right of the restaurant's picture: the
// challenge's time left and its reward's coins.
constexpr SPoint kInfoClock{770, 94}, kInfoRewardCoins{971, 94};
// The coffee cart, whose challenge was joined in the last period and never
// played: lost, with a consolation of 50 coins and a gem.
constexpr int kLostChallengeRestaurant = 7;
constexpr int kConsolationCoins = 50, kConsolationGems = 1;
// The consolation is claimed before the new challenge is offered: every
// later step comes that many frames later.
constexpr long kAfterConsolation = 150;

// A blue button face, not the dialog's green panel behind it.
bool IsButtonBlue(const SRgba& p) { return p.b > p.g + 40 && p.b > p.r + 80; }

// Label text on the information's beige panel.
bool IsLabelBrown(const SRgba& p) { return p.r < 170 && p.g < 130 && p.b < 100 && p.r > p.b + 30; }

// The coins the level paid, as the wallet server was told.
int LevelCoins(const std::string& journal)
{
  const size_t played = journal.find("levelPlayed ");
  const size_t coins = played == std::string::npos ? played : journal.find("\"coins\":", played);
  return coins == std::string::npos ? -1 : std::atoi(journal.c_str() + coins + 8);
}

TEST(ChallengeRun, AChallengeTheServersClockOffersIsPaidPlayedInChallengeModeAndRewarded)
{
  const std::string dir = MakeTestDir("ChallengeRun");
  constexpr uint32_t kCoins = 1000;
  constexpr int kPrice = 100, kRewardCoins = 300, kRewardGems = 2;
  // Challenges are offered from experience level 10 on, in a restaurant
  // whose first level was reached.
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.coins = kCoins;
    record.xpLevel = 10;
    record.locations[0].highestLevel = 3;
    const char token[] = "standin-player-5.AQID";
    std::memcpy(record.Byte(kChallengePlayerToken), token, sizeof(token));
    std::memcpy(record.Byte(kChallengeWalletFlags), &kChallengeAccountSetUp, sizeof(kChallengeAccountSetUp));
    Ovenfly::SLocationSave& lost = record.locations[kLostChallengeRestaurant - 1];
    lost.achievementWords[2] = 3;
    lost.achievementWords[3] = int32_t(InsideAChallengePeriod() - kChallengeCycle);
  }));
  StandIns servers(dir);
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  const int64_t serverTime = InsideAChallengePeriod();
  std::ofstream(dir + "/data/companion-answers") << "server-time=" << serverTime << "\n";

  const std::string offer = dir + "/offer.png", info = dir + "/info.png";
  const std::string won = dir + "/won.png", reward = dir + "/reward.png", map = dir + "/map.png";
  const std::string consolation = dir + "/consolation.png";
  CPlayScript play(SkipLogos());
  play.Shot(240, consolation);
  play.Tap(250, kRewardOk);
  constexpr long D = kAfterConsolation;
  play.Shot(D + 240, offer);
  play.Tap(D + 250, kTakePart);
  play.Shot(D + 300, info);
#ifdef SR_SANITIZED
  // A level lasts minutes under the sanitizers: played in the optimised build.
  const bool played = false;
  const std::string last = info, until = "wallet custom challenge {\"type\":\"participate\"";
#else
  const bool played = true;
  const std::string last = map, until = "wallet custom challenge {\"type\":\"reward\"";
  play.Tap(D + 620, {kInfoPlayX, kInfoPlayY});
  play.Tap(D + 720, kChallengeLevel);
  // Both guests of the challenge level served, as in level one.
  constexpr long kServe = D + 880;
  play.Tap(kServe, kBunStock);
  play.Tap(kServe + 6, kBunStock);
  play.Tap(kServe + 12, kGrill);
  play.Tap(kServe + 18, kGrill);
  play.Drag(kServe + 180, kGrillPlace[0], kPlate[0]);
  play.Drag(kServe + 200, kGrillPlace[1], kPlate[1]);
  play.Drag(kServe + 260, kPlate[0], kGuest[0]);
  play.Drag(kServe + 290, kPlate[1], kGuest[1]);
  for (long frame : {340, 380, 420, 460}) {
    play.Tap(kServe + frame, kTable[0]);
    play.Tap(kServe + frame + 10, kTable[1]);
  }
  play.Shot(D + 1560, won);
  play.Tap(D + 1600, kContinue);
  play.Shot(D + 1760, reward);
  play.Tap(D + 1800, kRewardOk);
  play.Shot(D + 1950, map);
#endif
  ASSERT_EQ(RunUntil(dir, servers, play.Text(), last, until, 1), 0);
  const std::string journal = servers.Text();
  // The lost challenge: its reward dialog opened on the first map, and its
  // claim took the consolation.
  const std::string lost = ",\"location\":" + std::to_string(kLostChallengeRestaurant) + "}\n";
  EXPECT_EQ(CountOf(journal, "wallet custom challenge {\"type\":\"rewardPending\"" + lost), 1u) << journal;
  EXPECT_EQ(CountOf(journal, "wallet custom challenge {\"type\":\"consolation\"" + lost), 1u) << journal;
  EXPECT_EQ(CountOf(journal, "\"type\":\"noreward\""), 0u) << journal;
  EXPECT_TRUE(AnyPixelNear(consolation, kRewardOk.x, kRewardOk.y + 12, IsButtonBlue));
  EXPECT_TRUE(HasWhiteTextNear(consolation, kRewardOk.x, kRewardOk.y));
  EXPECT_TRUE(HasWhiteTextNear(consolation, kRestaurantName.x, kRestaurantName.y)) << "Coffee Cart";
  EXPECT_EQ(CountOf(journal, "wallet custom challenge {\"type\":\"select\",\"location\":1}\n"), 1u) << journal;
  // Told after the login of the set-up account, which nothing replaces.
  EXPECT_LT(journal.find("wallet login standin-player-5 "), journal.find("wallet custom challenge "));
  EXPECT_EQ(CountOf(journal, "wallet custom challenge {\"type\":\"participate\",\"location\":1}\n"), 1u) << journal;
  EXPECT_LT(journal.find("{\"type\":\"select\""), journal.find("{\"type\":\"participate\""));
  // The dialog's panel over the dimmed map, with both its buttons drawn
  // and captioned.
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(offer, width, height);
  ASSERT_EQ(width, 1280);
  const SRgba panel = PixelAt(pixels, width, 640, 420);
  EXPECT_TRUE(panel.g > panel.r + 40 && panel.b > panel.r + 30) << panel;
  for (const SPoint button : {kTakePart, kCloseChallenge}) {
    SCOPED_TRACE(button.x);
    EXPECT_TRUE(AnyPixelNear(offer, button.x, button.y + 12, IsButtonBlue));
    EXPECT_TRUE(HasWhiteTextNear(offer, button.x, button.y));
  }
  // The first restaurant's information opened over the map, each of its
  // six statistics bars under its brown label.
  ExpectSpots(info, {{640, 150, {230, 215, 180, 255}}});
  for (int bar = 0; bar < 6; ++bar)
    EXPECT_TRUE(AnyPixelNear(info, 251, 114 + 72 * bar, IsLabelBrown)) << bar;
  // Opened for the challenge taken part in, it shows the challenge.
  EXPECT_TRUE(AnyPixelNear(info, kInfoClock.x, kInfoClock.y, IsLabelBrown)) << "the challenge's time left";
  EXPECT_TRUE(AnyPixelNear(info, kInfoRewardCoins.x, kInfoRewardCoins.y, IsLabelBrown)) << "its reward, 300 coins";
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[kLostChallengeRestaurant - 1].achievementWords[2], 5) << "finished with a consolation";
  // Selected at the server's time.
  EXPECT_GE(record->locations[0].achievementWords[3], int32_t(serverTime));
  EXPECT_LT(record->locations[0].achievementWords[3], int32_t(serverTime + 600));
  if (!played) {
    // Paid and taking part.
    EXPECT_EQ(record->coins, kCoins + kConsolationCoins - kPrice);
    EXPECT_EQ(record->gems, uint32_t(kConsolationGems));
    EXPECT_EQ(record->locations[0].achievementWords[2], 3);
    EXPECT_TRUE(servers.Stop());
    return;
  }
  // The level was played as the challenge's and won; the reward was claimed.
  EXPECT_NE(journal.find("levelPlayed {\"location\":1,\"id\":1,"), std::string::npos) << journal;
  EXPECT_NE(journal.find("\"status\":\"completed\",\"type\":\"challenge\"}"), std::string::npos) << journal;
  EXPECT_LT(journal.find("{\"type\":\"rewardPending\""), journal.find("{\"type\":\"reward\""));
  const int levelCoins = LevelCoins(journal);
  EXPECT_GT(levelCoins, 0) << journal;
  EXPECT_EQ(record->coins, kCoins + kConsolationCoins - kPrice + uint32_t(levelCoins) + kRewardCoins);
  EXPECT_EQ(record->gems, uint32_t(kConsolationGems + kRewardGems));
  EXPECT_EQ(record->locations[0].achievementWords[2], 4);
  // The won screen's panel, the reward dialog with its OK drawn, the map
  // showing the new balance.
  ExpectSpots(won, {{640, 180, {250, 200, 50, 255}}});
  EXPECT_TRUE(AnyPixelNear(reward, kRewardOk.x, kRewardOk.y + 12, IsButtonBlue));
  EXPECT_TRUE(HasWhiteTextNear(reward, kRewardOk.x, kRewardOk.y));
  EXPECT_TRUE(HasWhiteTextNear(reward, kRestaurantName.x, kRestaurantName.y)) << "Burger Kitchen";
  EXPECT_TRUE(HasWhiteTextNear(map, 316, 25));
  EXPECT_TRUE(servers.Stop());
}

} // namespace
