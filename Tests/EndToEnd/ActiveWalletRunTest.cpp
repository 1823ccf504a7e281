// An account in active mode online against the stand-ins: what the player
// is given or buys is reported to the wallet server and kept in the stored
// requests until the server has answered it; the server's balance and gift
// are shown in its notices, and its time-out notice shows a failed retry's
// support code clear of its message in every language.
#include "Tests/Common/FatalCatcher.h"
#include "Tests/EndToEnd/LevelScript.h"
#include "Tests/EndToEnd/ProgramRun.h"
#include "Tests/EndToEnd/StandInsRun.h"
#include "Tests/StandIns/StandInClock.h"
#include "Src/Save/ovSaveData.h"
#include "Tools/RewardAnswerWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The record's wallet words: the player token and the wallet flags (account
// set up, active mode).
constexpr int kActivePlayerToken = 273712;
constexpr int kActiveWalletFlags = 272744;
constexpr int32_t kActiveAccount = 1 | 4;

bool PrepareActiveAccount(const std::string& dir, uint32_t coins,
                          const std::function<void(Ovenfly::SSaveData&)>& more = {})
{
  return PrepareGameRecord(dir, [coins, &more](Ovenfly::SSaveData& record) {
    record.coins = coins;
    const char token[] = "standin-player-7.AQID";
    std::memcpy(record.Byte(kActivePlayerToken), token, sizeof(token));
    std::memcpy(record.Byte(kActiveWalletFlags), &kActiveAccount, sizeof(kActiveAccount));
    if (more)
      more(record);
  });
}

// The wallet requests the program keeps until they are answered.
bool HasStoredWalletRequest(const std::string& dir)
{
  return ReadText(dir + "/data/local-settings").find("currency") != std::string::npos;
}

// Restaurant 22's house on the map and the last of its level tasks, which
// the follow's free coins complete.
constexpr int kFreeCoinsHouseX = 1000;
constexpr int kFreeCoinsRestaurant = 22, kFreeCoinsTask = 3;
// An active account's map waits for the wallet's first answers before it
// takes input: scripts start that much later.
constexpr long kActiveWalletWait = 400;
// The server's balance in its first answer, against the player's 500, and
// its gift; the map shows the rollback notice, then the gift, before it
// takes input, and both answer to the button at the same place.
constexpr uint32_t kActiveStartCoins = 500, kServerCoins = 400, kGiftCoins = 50, kGiftGems = 3;
constexpr long kVerdictsWait = 300, kRollbackShown = 560, kGiftShown = 600;
// The first log-in is refused as another session's: the session notice
// shows over the map until a finger retries, after the second log-in.
constexpr long kSessionShown = 440;
// The balance a penalty sets.
constexpr uint32_t kPenaltyCoins = 100;
constexpr SPoint kVerdictButton{640, 408};
// The notices' title, and the gift's two amounts.
constexpr SPoint kVerdictTitle{640, 238}, kGiftCoinsText{657, 292}, kGiftGemsText{657, 335};

// The backend's loot-box offer, whose tile the shop shows left of its coin
// packs, and the box the wallet holds once it is bought: the coffee cart
// (restaurant 7) opened. The heads-up display's add-coins button, the
// tile's buy button, and the frames the box takes to open.
constexpr int kActiveBoxRestaurant = 7;
constexpr SPoint kActiveAddCoins{373, 25}, kActiveBoxBuy{117, 450};
// The reveal's close button; the shop's first coin pack once the box is bought.
constexpr SPoint kActiveBoxClose{1228, 18}, kActiveCoinPack{326, 450};
constexpr long kActiveBoxOpening = 840;

[[maybe_unused]] nlohmann::json ActiveLootBox()
{
  constexpr int64_t twoDaysMs = 2 * 24 * 3600 * 1000LL;
  const nlohmann::json offer = {{"ID", "Lootbox"},
                                {"ProductID", "sr_special_offer_hd"},
                                {"Price", "$4.99"},
                                {"LayoutPath", "ShopMysteryBox"},
                                {"DescriptorsFile", "ShopMysteryBox"}};
  Tools::RewardAnswer cart{"Location"};
  cart.id = "D:" + std::to_string(kActiveBoxRestaurant);
  cart.change = 1;
  cart.gemsEquivalent = 30;
  return {{"offers", {{{"oid", "standin-lootbox"}, {"code", 1}, {"end", StandInNowMs() + twoDaysMs}, {"data", offer.dump()}}}},
          // The one box, then none: the shop asks again once the box is shown.
          {"lootboxes", {{{"rewards", Tools::WriteRewardAnswer({cart})}, {"id", "standin-box-1"}}, {{"id", ""}}}},
          {"lootboxFromGet", 2}};
}

// The server's state of the player besides restaurant 22 bought: the first
// restaurant's grill at level 2 and its automatic grill bought, and three
// cupcakes in the waffle house.
constexpr int kServerGrillLevel = 2, kServerCupcakes = 3, kCupcakeRestaurant = 15;
nlohmann::json ServerState(const std::string& bought)
{
  return {{bought, 1}, {"D:1:A:1", kServerGrillLevel}, {"D:1:U", 1}, {"D:15:C", kServerCupcakes}};
}

// The first log-in is refused, as while another session of the player
// runs: the session notice opens over the map, and once the next log-in
// is in a finger's retry closes it. The first "get" finds the server's
// balance below the player's: the balance is set back to it, less the gift
// still to be credited, and the rollback notice opens over the map; once
// a finger closes it the gift's
// notice shows its coins and gems, and a finger collects them. The follow
// is then answered while the player is in restaurant 22, whose tasks are
// then the loaded ones: the 25 coins complete its free-coins task. The
// server's state keeps 22 bought; without it an active account's 22 is
// locked again by the first "get". The login enables player logs: once the
// rolled-back state is applied the game's collected log is uploaded. In the
// next run a bought box opens the coffee cart, which the server keeps.
TEST(ActiveWalletRun, TheFollowRewardInARestaurantIsConfirmedByTheServerAndCompletesItsFreeCoinsTask)
{
  const std::string dir = MakeTestDir("ActiveWalletFollow");
  ASSERT_TRUE(PrepareActiveAccount(dir, kActiveStartCoins, [](Ovenfly::SSaveData& record) {
    Ovenfly::SLocationSave& block = record.locations[kFreeCoinsRestaurant - 1];
    block.access = 0;
    block.highestLevel = block.lastLevel = 1;
  }));
  const std::string bought = "D:" + std::to_string(kFreeCoinsRestaurant) + ":L";
  StandIns servers(dir, {{"walletActive", true},
                         {"walletVerdict", {{"status", "not-allowed"}, {"kind", "login"}, {"count", 1}}},
                         {"walletFlags", {"enable-player-logs"}},
                         {"walletFields", ServerState(bought)},
                         {"walletFirstFields", {{"coins", kServerCoins}}},
                         {"walletGift", {{"coins", kGiftCoins}, {"gems", kGiftGems}}}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  // The restaurant's level selection, then long after the report went out:
  // its answer is in by then.
  const std::string inside = dir + "/inside.png", shot = dir + "/after.png";
  const std::string rollback = dir + "/rollback.png", gift = dir + "/gift.png", collected = dir + "/collected.png";
  const std::string session = dir + "/session.png";
  CPlayScript play(Later(EnterRestaurant(kFreeCoinsHouseX), kActiveWalletWait + kVerdictsWait));
  play.Shot(kSessionShown, session);
  play.Tap(kSessionShown + 10, kVerdictButton);
  play.Shot(kRollbackShown, rollback);
  play.Tap(kRollbackShown + 10, kVerdictButton);
  play.Shot(kGiftShown, gift);
  play.Tap(kGiftShown + 10, kVerdictButton);
  play.Shot(kGiftShown + 40, collected);
  play.Shot(300 + kActiveWalletWait + kVerdictsWait, inside);
  play.Shot(800 + kActiveWalletWait + kVerdictsWait, shot);
  ASSERT_EQ(RunUntil(dir, servers, play.Text(), {inside, "twitter-result=followed\n", 0, {}}, shot,
                     "wallet custom free", 1),
            0);
  // Each notice over the map with its title and button; the gift's amounts;
  // the map once it is collected.
  for (const std::string& notice : {session, rollback, gift}) {
    SCOPED_TRACE(notice);
    EXPECT_TRUE(HasDarkTextNear(notice, kVerdictTitle.x, kVerdictTitle.y)) << "the title";
    EXPECT_TRUE(HasWhiteTextNear(notice, kVerdictButton.x, kVerdictButton.y)) << "the button's caption";
  }
  EXPECT_TRUE(HasDarkTextNear(gift, kGiftCoinsText.x, kGiftCoinsText.y)) << "the coins";
  EXPECT_TRUE(HasDarkTextNear(gift, kGiftGemsText.x, kGiftGemsText.y)) << "the gems";
  EXPECT_FALSE(HasDarkTextNear(collected, kVerdictTitle.x, kVerdictTitle.y)) << "a notice left open";
  const std::string journal = servers.Text();
  EXPECT_NE(journal.find("wallet login active standin-player-7 "), std::string::npos) << journal;
  // The refused log-in, then the one that opened the session.
  EXPECT_EQ(CountOf(journal, " verdict not-allowed\n"), 1u) << journal;
  EXPECT_LT(journal.find(" verdict not-allowed\n"), journal.find("wallet get\n")) << journal;
  EXPECT_EQ(CountOf(journal, "wallet custom free {\"id\":\"followTwitter\",\"type\":\"coins\"}\n"), 1u) << journal;
  EXPECT_GE(CountOf(journal, "wallet log\n"), 1u) << journal;
  EXPECT_FALSE(HasStoredWalletRequest(dir)) << ReadText(dir + "/data/local-settings");
  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->shortMessageFollowed, 1);
  // The server's balance, the gift's coins within it, and the follow's.
  EXPECT_EQ(record->coins, kServerCoins + 25);
  EXPECT_EQ(record->gems, kGiftGems);
  const Ovenfly::SLocationSave& block = record->locations[kFreeCoinsRestaurant - 1];
  EXPECT_EQ(block.access, 0) << "the server's state keeps the restaurant bought";
  EXPECT_EQ(block.tasks[kFreeCoinsTask].state[0], 1) << "the free-coins task is complete";
  EXPECT_EQ(block.tasks[kFreeCoinsTask].state[1], 0) << "and not yet claimed";
  // The rest of the server's state, taken over by the record.
  int grill = -1;
  for (const Ovenfly::SApparatusSave& entry : record->locations[0].apparatus)
    if (entry.saveIndex >= 0 && entry.level > grill)
      grill = entry.level;
  EXPECT_EQ(grill, kServerGrillLevel);
  EXPECT_EQ(record->locations[kCupcakeRestaurant - 1].cupcakes, kServerCupcakes);

  EXPECT_TRUE(servers.Stop());

#ifndef SR_SANITIZED
  // Played in the optimised build: the next run, against servers that now
  // offer the mystery box, a finger buys the box, which opens the coffee
  // cart, closes the reveal and buys a pack of coins, after which the game
  // asks for the server's state. The server keeps the cart, so that "get"
  // leaves it open in the record.
  nlohmann::json boxSettings = ActiveLootBox();
  boxSettings.update({{"walletActive", true}, {"walletFields", ServerState(bought)}});
  StandIns boxServers(dir + "/box", boxSettings);
  ASSERT_TRUE(boxServers.IsReady()) << boxServers.Text();
  boxServers.WriteOnlineSettings(dir);
  const std::string opened = dir + "/opened.png", packBought = dir + "/packBought.png";
  CPlayScript boxPlay(SkipLogos());
  const long shop = kActiveWalletWait + kVerdictsWait;
  boxPlay.Tap(shop, kActiveAddCoins);
  boxPlay.Tap(shop + 80, kActiveBoxBuy);
  boxPlay.Shot(shop + 80 + kActiveBoxOpening, opened);
  boxPlay.Tap(shop + 100 + kActiveBoxOpening, kActiveBoxClose);
  boxPlay.Shot(shop + 180 + kActiveBoxOpening, dir + "/boxClosed.png");
  boxPlay.Tap(shop + 200 + kActiveBoxOpening, kActiveCoinPack);
  boxPlay.Shot(shop + 400 + kActiveBoxOpening, packBought);
  ASSERT_EQ(RunUntil(dir, boxServers, boxPlay.Text(), packBought, "wallet get\n", 3), 0);
  const std::string boxJournal = boxServers.Text();
  const std::string consumed = "wallet custom lootbox {\"type\":\"consume\",\"id\":\"standin-box-1\"}";
  const size_t consumedAt = boxJournal.find(consumed);
  ASSERT_NE(consumedAt, std::string::npos) << boxJournal;
  EXPECT_NE(boxJournal.find("wallet get\n", consumedAt), std::string::npos) << boxJournal;
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  EXPECT_EQ(record->locations[kActiveBoxRestaurant - 1].access, 0) << "the box's restaurant stays open";
  EXPECT_TRUE(boxServers.Stop());
#endif
}

// The kitchen upgrades in window pixels: the grill's row and the claim
// button.
constexpr SPoint kActiveGrillRow{352, 188};
constexpr SPoint kActiveClaim{910, 497};
// A penalty's rollback notice is closed on the map, then a level is won and
// a kitchen upgrade bought. A level lasts minutes under the sanitizers:
// played in the optimised build only.
TEST(ActiveWalletRun, AKitchenUpgradeIsReportedAndConfirmedByTheServer)
{
#ifdef SR_SANITIZED
  GTEST_SKIP() << "played in the optimised build";
#endif
  const std::string dir = MakeTestDir("ActiveWalletUpgrade");
  ASSERT_TRUE(PrepareActiveAccount(dir, 0));
  // The login tells of a penalty rollback the player has not acknowledged:
  // the first get's balance is applied and the penalty's notice opens.
  StandIns servers(dir, {{"walletActive", true},
                         {"walletFirstFields", {{"coins", kPenaltyCoins}}},
                         {"walletNotices", {"cheater-rollback-1"}}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  CPlayScript play = PlayLevelOne();
  play.Tap(1895, kActiveGrillRow);
  play.Tap(1905, kActiveClaim);
  // Long enough for the report's answer to have come back.
  play.Shot(2200, dir + "/bought.png");
  CPlayScript later(Later(play.Text(), kActiveWalletWait + kVerdictsWait));
  const std::string penalty = dir + "/penalty.png", closed = dir + "/penaltyClosed.png";
  later.Shot(kRollbackShown, penalty);
  later.Tap(kRollbackShown + 10, kVerdictButton);
  later.Shot(kRollbackShown + 40, closed);
  const std::string report = "wallet custom purchaseItem ";
  ASSERT_EQ(RunUntil(dir, servers, later.Text(), dir + "/bought.png", report, 1), 0);
  // The penalty's notice over the map, closed by its button.
  EXPECT_TRUE(HasDarkTextNear(penalty, kVerdictTitle.x, kVerdictTitle.y)) << "the title";
  EXPECT_TRUE(HasWhiteTextNear(penalty, kVerdictButton.x, kVerdictButton.y)) << "the button's caption";
  EXPECT_FALSE(HasDarkTextNear(closed, kVerdictTitle.x, kVerdictTitle.y)) << "the notice stayed";
  const std::string journal = servers.Text();
  EXPECT_NE(journal.find("wallet login active standin-player-7 "), std::string::npos) << journal;
  const size_t at = journal.find(report);
  ASSERT_NE(at, std::string::npos) << journal;
  const nlohmann::json body =
      nlohmann::json::parse(journal.substr(at + report.size(), journal.find('\n', at) - at - report.size()), nullptr, false);
  ASSERT_TRUE(body.is_object()) << journal;
  EXPECT_EQ(body.value("location", 0), 1);
  EXPECT_EQ(body.value("type", ""), "apparatus");
  // The level before the purchase, 0, is left out.
  EXPECT_FALSE(body.contains("progress")) << journal;
  EXPECT_FALSE(body.value("name", "").empty());
  EXPECT_FALSE(HasStoredWalletRequest(dir)) << ReadText(dir + "/data/local-settings");

  auto record = std::make_unique<Ovenfly::SSaveData>();
  ASSERT_TRUE(ReadGameRecord(dir, *record));
  int grill = -1;
  for (const Ovenfly::SApparatusSave& entry : record->locations[0].apparatus)
    if (entry.saveIndex >= 0 && entry.level > grill)
      grill = entry.level;
  EXPECT_EQ(grill, 1);
  EXPECT_TRUE(servers.Stop());
}

// The time-out notice over the map: shown once three log-ins have timed out
// (by frame 450, their back-offs drawn at random), and with the support code
// once a tap's retry has timed out too.
constexpr long kTimeOutShown = 540, kTimeOutRetried = 680;
// Across the notice's panel, from below its title to its button.
constexpr int kNoticeLeft = 440, kNoticeRight = 840, kNoticeBelowTitle = 258;
// Rows of panel between the message's lines, the code and the button.
constexpr int kNoticeGap = 8;
constexpr SRgba kNoticeButton{47, 148, 67, 255};

class ActiveWalletNotice : public ::testing::TestWithParam<SGameLanguage> {
protected:
  // An active account, made once for the runs of a process.
  static void SetUpTestSuite()
  {
    s_record = MakeTestDir("ActiveWalletNoticeRecord");
    s_prepared = PrepareActiveAccount(s_record, 0);
  }
  static inline std::string s_record;
  static inline bool s_prepared = false;
};

// The rows of the band where the picture has dark ink (or, given another
// picture, differs from it), from top to bottom.
std::vector<int> NoticeRows(const std::vector<unsigned char>& pixels, int width, int top, int bottom,
                            const std::vector<unsigned char>* other = nullptr)
{
  std::vector<int> rows;
  for (int y = top; y < bottom; ++y)
    for (int x = kNoticeLeft; x < kNoticeRight; ++x) {
      const SRgba p = PixelAt(pixels, width, x, y);
      if (other ? !(p == PixelAt(*other, width, x, y)) : p.r + p.g + p.b < 450) {
        rows.push_back(y);
        break;
      }
    }
  return rows;
}

// Every wallet log-in times out: the time-out notice opens over the map, and
// a finger's retry, timed out too, prints its support code under the
// message. In every language the message's lines, the code and the button
// keep rows of panel between them.
TEST_P(ActiveWalletNotice, TheTimeOutNoticesMessageSupportCodeAndButtonKeepClearOfEachOther)
{
  if (SkippedUnderSanitizers(GetParam(), "ja"))
    GTEST_SKIP() << "every language in the optimised build";
  ASSERT_TRUE(s_prepared);
  const std::string dir = MakeTestDir(std::string("TimeOutNoticeIn") + GetParam().name);
  CopyRecordData(s_record, dir);
  StandIns servers(dir, {{"walletActive", true}, {"walletVerdict", {{"status", "timeout"}, {"count", 100}}}});
  ASSERT_TRUE(servers.IsReady()) << servers.Text();
  servers.WriteOnlineSettings(dir);
  CPlayScript play(SkipLogos());
  const std::string shown = dir + "/shown.png", retried = dir + "/retried.png";
  play.Shot(kTimeOutShown, shown);
  play.Tap(kTimeOutShown + 10, kVerdictButton);
  play.Shot(kTimeOutRetried, retried);
  const SRun run = RunHeadless(dir, {"--frames", std::to_string(kTimeOutRetried + 1), "--input",
                                     WriteInput(dir, play.Text())},
                               GetParam().locale);
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  int width = 0, height = 0;
  const std::vector<unsigned char> before = ReadPng(shown, width, height), after = ReadPng(retried, width, height);
  ASSERT_EQ(width, kWideWidth);
  int button = kVerdictTitle.y;
  while (button < height && !(PixelAt(after, width, kVerdictButton.x, button) == kNoticeButton))
    ++button;
  ASSERT_LT(button, kVerdictButton.y) << "no notice in " << retried;
  const std::vector<int> message = NoticeRows(before, width, kNoticeBelowTitle, button);
  const std::vector<int> code = NoticeRows(after, width, kNoticeBelowTitle, button, &before);
  ASSERT_FALSE(message.empty()) << "no message in " << shown;
  ASSERT_FALSE(code.empty()) << "no support code in " << retried;
  EXPECT_GT(code.front() - message.back(), kNoticeGap) << "the code meets the message in " << retried;
  EXPECT_GT(button - code.back(), kNoticeGap) << "the code meets the button in " << retried;
}

INSTANTIATE_TEST_SUITE_P(Languages, ActiveWalletNotice, ::testing::ValuesIn(kGameLanguages), GameLanguageName);

} // namespace
