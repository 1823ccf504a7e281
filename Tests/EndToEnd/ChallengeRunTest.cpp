// A challenge offered online: with the server's clock inside a challenge
// period, the first restaurant is selected, the wallet server is told, and
// the participation dialog opens over the map.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Src/Save/ovSaveData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Challenge periods are the first 87 hours of two-week cycles that begin 18
// hours after the epoch.
constexpr int64_t kChallengeCycleStart = 64'800;
constexpr int64_t kChallengeCycle = 1'209'600;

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

TEST(ChallengeRun, TheServersClockInAPeriodOffersTheFirstRestaurantsChallenge)
{
  const std::string dir = MakeTestDir("ChallengeRun");
  constexpr uint32_t kCoins = 1000;
  // Challenges are offered from experience level 10 on, in a restaurant
  // whose first level was reached.
  ASSERT_TRUE(PrepareGameRecord(dir, [](Ovenfly::SSaveData& record) {
    record.coins = kCoins;
    record.xpLevel = 10;
    record.locations[0].highestLevel = 3;
    const char token[] = "standin-player-5.AQID";
    std::memcpy(record.Byte(kChallengePlayerToken), token, sizeof(token));
    std::memcpy(record.Byte(kChallengeWalletFlags), &kChallengeAccountSetUp, sizeof(kChallengeAccountSetUp));
  }));
  StandIns servers(dir);
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  const int64_t serverTime = InsideAChallengePeriod();
  std::ofstream(dir + "/data/companion-answers") << "server-time=" << serverTime << "\n";

  const std::string shot = dir + "/offer.png";
  ASSERT_EQ(RunUntil(dir, servers, SkipLogos() + "240 screenshot " + shot + "\n", shot, "wallet custom challenge ", 1),
            0);
  const std::string journal = servers.Text();
  EXPECT_EQ(CountOf(journal, "wallet custom challenge {\"type\":\"select\",\"location\":1}\n"), 1u) << journal;
  // Told after the login of the set-up account, which nothing replaces.
  EXPECT_LT(journal.find("wallet login standin-player-5 "), journal.find("wallet custom challenge "));
  // The dialog's panel over the dimmed map.
  int width = 0, height = 0;
  const std::vector<unsigned char> pixels = ReadPng(shot, width, height);
  ASSERT_EQ(width, 1280);
  const SRgba panel = PixelAt(pixels, width, 640, 420);
  EXPECT_TRUE(panel.g > panel.r + 40 && panel.b > panel.r + 30) << panel;
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  // The first restaurant's challenge is selected at the server's time.
  EXPECT_EQ(record->locations[0].achievementWords[2], 1);
  EXPECT_GE(record->locations[0].achievementWords[3], int32_t(serverTime));
  EXPECT_LT(record->locations[0].achievementWords[3], int32_t(serverTime + 600));
  EXPECT_TRUE(servers.Stop());
}

} // namespace
