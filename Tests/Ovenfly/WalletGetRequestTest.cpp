/*
 * Checks how the answer to a get request changes the game: rewards turn into gifts, messages and
 * pending amounts, while server balances and experience correct the local ones. The fixture tests
 * run a login and a get with a scripted answer through LoginAndGet, then read the game data,
 * events, display and log. Local values that the answer should meet have to be set before that
 * call. The last two tests hand text and values straight to the parsers and need no game.
 */
#include <gtest/gtest.h>

#include "Src/Currency/ovGetRequest.h"
#include "Src/Game/ovGameData.h"
#include "Tests/Ovenfly/WalletServerStateSupport.h"

using Ovenfly::Currency::GetRequest;
using Ovenfly::Currency::ServerValues;
using Ovenfly::Currency::SServerLocation;

namespace {

// Order and duplicates are kept, so comparing the result also checks the sequence in which
// messages were queued.
std::vector<int> WalletGetMessageKinds(Ovenfly::CGameData& game)
{
  std::vector<int> kinds;
  for (const Ovenfly::SResultMessage& message : game.GetResultMessages())
    kinds.push_back(message.kind);
  return kinds;
}

} // namespace

using WalletGetRequestTest = WalletServerStateTest;

// Without a label the coins count both as an adjustment and as pending, and no message is queued.
// Labelled rewards do the reverse: a message, and an adjustment of 0.
TEST_F(WalletGetRequestTest, RewardWithoutLabelBecomesAGiftAndPendingCoins)
{
  ASSERT_TRUE(LoginAndGet(Rewards({"{\"coins\":100}"}, 7)));
  EXPECT_EQ(CoinAdjustment(), 100);
  EXPECT_EQ(PendingCoins(), 100);
  EXPECT_TRUE(game->GetResultMessages().empty());
  EXPECT_EQ(manager->GetDataStamp(), 7u);
  // The gift is shown at the next update.
  EXPECT_EQ(Shown(), std::vector<int>{70});
  EXPECT_TRUE(Logged("Rewards:"));
}

TEST_F(WalletGetRequestTest, LabelledRewardsQueueTheirMessages)
{
  struct Case {
    const char* reward;
    std::vector<int> kinds;
    int32_t pendingCoins;
    int32_t pendingGems;
  };
  // For in-app rewards the amounts pick the message: 30 coins with 4 gems give kind 2, 4 gems
  // alone give kind 1, and no amounts give none. An unknown label drops the whole reward, so its 9
  // coins never become pending.
  const Case cases[] = {
      {"{\"for\":\"fbi\",\"coins\":100}", {18}, 100, 0},
      {"{\"for\":\"in-app\",\"coins\":30,\"gems\":4}", {2}, 30, 4},
      {"{\"for\":\"in-app\",\"gems\":4}", {1}, 0, 4},
      {"{\"for\":\"in-app\"}", {}, 0, 0},
      {"{\"for\":\"other\",\"coins\":9}", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    // Each case needs a new game, or the 100 coins of the first would still be pending in the
    // second. The pair keeps the calls balanced with the framework's own SetUp and TearDown.
    TearDown();
    SetUp();
    ASSERT_TRUE(LoginAndGet(Rewards({c.reward}, 3)));
    EXPECT_EQ(WalletGetMessageKinds(*game), c.kinds);
    EXPECT_EQ(PendingCoins(), c.pendingCoins);
    EXPECT_EQ(PendingGems(), c.pendingGems);
    EXPECT_EQ(CoinAdjustment(), 0);
  }
}

TEST_F(WalletGetRequestTest, AnAnswerNotNewerThanTheStampGivesNoRewards)
{
  // Stored stamp and answer are both 9. Equal isn't newer, so a repeated answer can't pay the same
  // reward twice.
  Wallet().Set(0, 9);
  ASSERT_TRUE(LoginAndGet(Rewards({"{\"coins\":100}"}, 9)));
  EXPECT_EQ(PendingCoins(), 0);
  EXPECT_EQ(CoinAdjustment(), 0);
  EXPECT_EQ(manager->GetDataStamp(), 9u);
}

TEST_F(WalletGetRequestTest, ACancelledGetIgnoresItsAnswer)
{
  ASSERT_TRUE(LoginAndGet({}));
  SetWalletFlags(5);
  manager->SetActiveMode(true);
  // The login's own get has already ended the first check. It is reset here so that any effect of
  // the cancelled request would show.
  manager->SetFirstCheckDone(false);
  GetRequest request(manager.get(), false, {});
  request.m_sRequestId = "gone";
  request.Cancel(4);
  request.OnSuccess();
  request.OnFailure(7);
  EXPECT_FALSE(manager->IsFirstCheckDone());
  // A failure must not queue another get either once the request is cancelled.
  for (Ovenfly::Currency::ERequestKind kind : Queued())
    EXPECT_NE(kind, Ovenfly::Currency::kRequestGet);
}

TEST_F(WalletGetRequestTest, ServerCoinsCorrectTheBalance)
{
  struct Case {
    int32_t pending;
    uint64_t server;
    uint32_t balance;
    int event;
  };
  // The corrected balance is the server's figure less the pending coins. 550 - 50 is 500, which
  // equals the local balance, so no event follows. 450 - 0 and 550 - 100 both give 450, but the
  // first sends event 70 and the second 69.
  const Case cases[] = {{0, 450, 450, 70}, {50, 550, 500, -1}, {100, 550, 450, 69}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    TearDown();
    SetUp();
    data->coins = 500;
    Wallet().Set(5, c.pending);
    ASSERT_TRUE(LoginAndGet(Fields({{"coins", c.server}}), false, 5));
    EXPECT_EQ(data->coins, c.balance);
    // Both events are counted in each case, so a wrong or additional one fails as well.
    EXPECT_EQ(events.Count(69), c.event == 69 ? 1 : 0);
    EXPECT_EQ(events.Count(70), c.event == 70 ? 1 : 0);
    if (c.event != -1) {
      EXPECT_EQ(hud->coins, c.balance);
      EXPECT_TRUE(Logged("Client-server data conflict"));
    }
  }
}

TEST_F(WalletGetRequestTest, ServerGemsBelowTheBalanceReachTheDisplay)
{
  data->gems = 40;
  ASSERT_TRUE(LoginAndGet(Fields({{"gems", 25}})));
  EXPECT_EQ(data->gems, 25u);
  EXPECT_EQ(events.Count(61), 1);
  EXPECT_EQ(hud->gems, 25u);
  EXPECT_TRUE(Logged("Gems amount [local 40 (+0 pending); server 25]"));
}

TEST_F(WalletGetRequestTest, DuringALevelTheExperienceWaitsForTheNextScreen)
{
  data->xp = 10;
  data->xpLevel = 2;
  game->m_iCurrentAppStateKind = Ovenfly::GameScreen;
  game->m_iLevelPhase = 0;
  ASSERT_TRUE(LoginAndGet(Fields({{"xp", 70}, {"level", 4}})));
  EXPECT_EQ(data->xp, 10);
  EXPECT_EQ(data->xpLevel, 2);
  // Counted before the second answer is scripted, so that Settle waits for a new get and isn't
  // satisfied by the earlier one.
  const int gets = Sent("get");
  Script("get", Fields({{"xp", 70}, {"level", 4}}));
  game->m_iCurrentAppStateKind = Ovenfly::RestaurantSelection;
  Ovenfly::CDialogArg loaded;
  loaded.m_iStateId = Ovenfly::RestaurantSelection;
  // Loading the next screen triggers the new get. Its values equal those held back during the
  // level, and this time they are applied.
  dispatcher.Send(int(Ovenfly::EUserEventType::AppStateLoaded), &loaded);
  ASSERT_TRUE(Settle([&] { return Sent("get") > gets; }, {Ovenfly::Currency::kRequestGet}));
  EXPECT_EQ(data->xpLevel, 4);
  EXPECT_EQ(data->xp, 70);
}

TEST_F(WalletGetRequestTest, APassiveAnswerOnlyEndsTheFirstCheck)
{
  data->coins = 500;
  ASSERT_TRUE(LoginAndGet(Fields({{"coins", 10}}), true));
  EXPECT_FALSE(manager->IsActiveMode());
  // The server's 10 coins are ignored and the local 500 stay, with no conflict logged.
  EXPECT_EQ(data->coins, 500u);
  EXPECT_TRUE(manager->IsFirstCheckDone());
  EXPECT_FALSE(Logged("Client-server data conflict"));
}

TEST(WalletGetParseTest, LocationValuesFillTheirRestaurantsRecords)
{
  std::vector<SServerLocation> records(4);
  // Keys read as prefix, location, letter and, for some letters, an item number. Counts are cut to
  // 32 bits, so 0x100000003 becomes 3. L and P set their flags although the low 32 bits of their
  // values are 0. A different prefix, an unknown letter, a key that stops early or a location
  // outside 1 to 4 is passed over.
  const ServerValues values = {
      {"D:3:A:12", 4},          {"D:3:E:2", 0x100000003ull}, {"D:3:I:7", 2}, {"D:3:L", 0x100000000ull},
      {"D:3:P", 0},             {"D:3:V", 6},                {"D:3:H", 5},   {"D:3:C", 11},
      {"D:3:U", 1},             {"D:0:V", 9},                {"X:3:V", 9},   {"D:5:V", 9},
      {"D:3:Q:1", 9},           {"D:", 1},                   {"D:2", 1},     {"coins", 5},
  };
  GetRequest::ParseLocationValues(records, values);
  // Locations count from 1 and records from 0, so location 3 fills index 2.
  const SServerLocation& three = records[2];
  EXPECT_EQ(three.appliances, (std::map<int32_t, int32_t>{{12, 4}}));
  EXPECT_EQ(three.interior, (std::map<int32_t, int32_t>{{2, 3}}));
  EXPECT_EQ(three.ingredients, (std::map<int32_t, int32_t>{{7, 2}}));
  EXPECT_TRUE(three.bought);
  EXPECT_TRUE(three.specialAppliance);
  EXPECT_EQ(three.unlockedLevels, 6);
  EXPECT_EQ(three.challengeState, 5);
  EXPECT_EQ(three.cupcakes, 11);
  EXPECT_EQ(three.automaticMachine, 1);
  for (size_t r : {0u, 1u, 3u}) {
    EXPECT_EQ(records[r].unlockedLevels, 0);
    // An untouched record keeps -1 here, which sets "nothing received" apart from a received 0.
    EXPECT_EQ(records[r].challengeState, -1);
  }
}

TEST(WalletGetParseTest, RewardsKeepTheirLabelAndTruncatedAmounts)
{
  const auto rewards =
      GetRequest::ParseRewards({"{\"for\":\"pts\",\"coins\":12.9,\"gems\":-3}", "{\"coins\":", "not json"});
  // Unreadable text still yields an entry, though an empty one, so the results line up with the
  // input by index.
  ASSERT_EQ(rewards.size(), 3u);
  EXPECT_EQ(rewards[0].label, "pts");
  // Fractions are cut off, not rounded: 12.9 becomes 12. Negative amounts pass through.
  EXPECT_EQ(rewards[0].amounts, (std::map<std::string, int32_t>{{"coins", 12}, {"gems", -3}}));
  EXPECT_TRUE(rewards[1].amounts.empty());
  EXPECT_TRUE(rewards[2].label.empty());
}
