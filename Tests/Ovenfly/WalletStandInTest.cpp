// The wallet stand-in of sr_standins, answering the game's own wallet
// manager on loopback.
#include "Tests/StandIns/StandInClock.h"
#include "Tests/StandIns/WalletStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Currency/Status.h"
#include "Platform/System/Clock.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

// The game's manager against the stand-in, at the machine's own time as
// the stand-in answers.
class WalletStandInTest : public WalletAccountTest {
protected:
  void SetUp() override
  {
    WalletAccountTest::SetUp();
    Platform::System::SetWallClockSource([] { return StandInNowMs() * 1000; });
  }

  void StartStandIn(const nlohmann::json& settings, bool active = false)
  {
    standIn = std::make_unique<WalletStandIn>(kWalletKey, 0, [this](const std::string& line) {
      std::lock_guard hold(m_linesLock);
      m_lines.push_back(line);
    }, "", 1, active, SWalletStandInPlan::FromSettings(settings));
    const std::string address = "127.0.0.1:" + std::to_string(standIn->Port());
    std::ofstream(Platform::System::GetDataFolder() + "online.json")
      << "{\"walletAddress\":\"" << address << "\",\"signingKey\":\"" << kWalletKey << "\",\"probeHosts\":[\""
      << address << "\"],\"networkAvailable\":true}";
    StoreAccount("standin-player-1.AQID");
    if (active)
      SetWalletFlags(1 | 4);
    StartAccount();
  }
  bool JournalHas(const std::string& text)
  {
    std::lock_guard hold(m_linesLock);
    for (const std::string& line : m_lines)
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
  int JournalCount(const std::string& text)
  {
    std::lock_guard hold(m_linesLock);
    return int(std::count_if(m_lines.begin(), m_lines.end(),
                             [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
  void Redeem(const std::string& type, const std::string& code)
  {
    manager->ClearExtra("redeem");
    manager->SendRedeem(type, code, 2, false, nullptr);
    ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand, Ovenfly::Currency::kRequestLogin}));
  }

  std::unique_ptr<WalletStandIn> standIn;

private:
  std::mutex m_linesLock;
  std::vector<std::string> m_lines;
};

TEST_F(WalletStandInTest, ItsLoginsCarryTheFlagsAsked)
{
  StartStandIn({{"walletFlags", {"enable-redeem"}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(manager->GetWalletFlags() & 2, 2) << "redeem enabled";
}

TEST_F(WalletStandInTest, RedeemAnnouncesItsCodeAndAnswersEachCodeAsked)
{
  StartStandIn({{"redeem",
                 {{"code", "SAUCEPAN"},
                  {"name", "Common"},
                  {"end", 4102444800},
                  {"codes",
                   {{"SAUCEPAN", {{"type", "Coins_Gems"}, {"coins", 500}, {"gems", "5"}, {"id", "7"}}},
                    {"OLDPAN", {{"error", "Expired"}}}}}}}});
  Redeem("get", "");
  EXPECT_EQ(manager->GetExtra("redeem", "code"), "SAUCEPAN");
  EXPECT_EQ(manager->GetExtra("redeem", "name"), "Common");
  EXPECT_EQ(manager->GetExtra("redeem", "end"), "4102444800");

  struct Case {
    const char* code;
    const char* field;
    const char* value;
  };
  for (const Case& c : {Case{"SAUCEPAN", "coins", "500"}, Case{"SAUCEPAN", "type", "Coins_Gems"},
                        Case{"SAUCEPAN", "id", "7"}, Case{"OLDPAN", "error", "Expired"},
                        Case{"NOSUCH", "error", "Invalid"}}) {
    SCOPED_TRACE(c.code);
    Redeem("validate", c.code);
    EXPECT_EQ(manager->GetExtra("redeem", c.field), c.value);
  }
  EXPECT_TRUE(JournalHas("wallet custom redeem {\"type\":\"validate\",\"id\":\"NOSUCH\""));
}

// A verdict answers the first requests of its kind with its status; those
// after them succeed.
TEST_F(WalletStandInTest, AVerdictFailsTheFirstRequestsOfItsKind)
{
  StartStandIn({{"walletVerdict", {{"status", "not-allowed"}, {"kind", "login"}, {"count", 1}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(listener.loginsFailed, std::vector<int32_t>{currency::kStatusNotAllowed});
  EXPECT_EQ(sessionDialogs, std::vector<bool>{false}) << "the session-in-progress dialog is asked for";
  EXPECT_TRUE(JournalHas("device device-7 verdict not-allowed"));
}

// A verdict naming a text fails only the requests holding it: here one
// promo code's validations, not the announcement before them.
TEST_F(WalletStandInTest, AVerdictWithAMatchFailsOnlyTheRequestsHoldingIt)
{
  StartStandIn({{"redeem", {{"code", "SAUCEPAN"}, {"codes", {{"SAUCEPAN", {{"coins", 500}}}}}}},
                {"walletVerdict", {{"status", "timeout"}, {"kind", "custom"}, {"match", "LATEPAN"}, {"count", 2}}}});
  Redeem("get", "");
  EXPECT_EQ(manager->GetExtra("redeem", "code"), "SAUCEPAN");
  manager->SendRedeem("validate", "LATEPAN", 2, false, nullptr);
  ASSERT_TRUE(Pump([this] { return JournalHas("\"id\":\"LATEPAN\",\"version\":\"1.0\"} verdict timeout"); }));
  Redeem("validate", "SAUCEPAN");
  EXPECT_EQ(manager->GetExtra("redeem", "coins"), "500");
  EXPECT_FALSE(JournalHas("\"id\":\"SAUCEPAN\",\"version\":\"1.0\"} verdict"));
}

// A list of verdicts gives each its own requests, in the list's order:
// here an integrity failure, then a session in progress, for the first two
// logins; the third logs in.
TEST_F(WalletStandInTest, EachVerdictOfAListFailsItsOwnRequestsInTurn)
{
  StartStandIn({{"walletVerdict",
                 {{{"status", "integrity"}, {"kind", "login"}, {"count", 1}},
                  {{"status", "not-allowed"}, {"kind", "login"}, {"count", 1}},
                  {{"status", "timeout"}, {"kind", "custom"}, {"match", "NOSUCH"}}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(listener.loginsFailed, (std::vector<int32_t>{currency::kStatusIntegrity, currency::kStatusNotAllowed}));
  EXPECT_TRUE(JournalHas("device device-7 verdict integrity"));
  EXPECT_TRUE(JournalHas("device device-7 verdict not-allowed"));
}

// A verdict with a skip lets that many of its requests pass first: here
// the first validation is answered, the second refused.
TEST_F(WalletStandInTest, AVerdictWithASkipFailsOnlyTheRequestsAfterThoseItLetsPass)
{
  StartStandIn({{"redeem", {{"code", "SAUCEPAN"}}},
                {"walletVerdict", {{"status", "timeout"}, {"kind", "custom"}, {"match", "NOSUCH"}, {"skip", 1}}}});
  Redeem("validate", "NOSUCH");
  EXPECT_EQ(manager->GetExtra("redeem", "error"), "Invalid");
  EXPECT_FALSE(JournalHas("verdict"));
  manager->SendRedeem("validate", "NOSUCH", 1, false, nullptr);
  EXPECT_TRUE(Pump([this] { return JournalHas("\"id\":\"NOSUCH\",\"version\":\"1.0\"} verdict timeout"); }));
}

TEST_F(WalletStandInTest, AnIntegrityVerdictOnACommandIsTheManagersLastFailure)
{
  StartStandIn({{"walletVerdict", {{"status", "integrity"}, {"kind", "custom"}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  manager->SendRedeem("get", "", 1, false, nullptr);
  ASSERT_TRUE(Pump([this] { return JournalHas("verdict integrity"); }));
  EXPECT_TRUE(Pump([this] { return manager->GetLastFailureStatus() == currency::kStatusIntegrity; }));
}

} // namespace

namespace {

TEST_F(WalletStandInTest, BoxesAreHandedOutInTurnTheLastRepeating)
{
  StartStandIn({{"lootboxes", {{{"rewards", "[]"}, {"id", "box-1"}}, {{"rewards", "[]"}, {"id", "box-2"}}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  for (const char* id : {"box-1", "box-2", "box-2"}) {
    manager->ClearExtra("lootbox");
    manager->SendLootbox("get", "", {}, 1, nullptr);
    ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
    EXPECT_EQ(manager->GetExtra("lootbox", "id"), id);
  }
}

// An active account's server keeps what a consumed box granted: the next
// "get" names the restaurant bought and the cupcakes added to the server's
// own count, and the game's reconciliation keeps them in the record.
TEST_F(WalletStandInTest, AnActiveServerKeepsWhatAConsumedBoxGrantedInItsState)
{
  AddRestaurants(15);
  const std::string rewards = R"([{"type":"Location","id":"D:7","change":1},)"
                              R"({"type":"CupcakesRefill","id":"D:15:C","change":4}])";
  StartStandIn({{"lootboxes", {{{"rewards", rewards}, {"id", "box-1"}}}},
                {"walletFields", {{"D:1:L", 1}, {"D:15:L", 1}, {"D:15:C", 2}}}},
               true);
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  manager->SendLootbox("get", "", {}, 1, nullptr);
  ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
  ASSERT_EQ(manager->GetExtra("lootbox", "id"), "box-1");
  manager->SendLootbox("consume", "box-1", {}, 3, nullptr);
  ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
  manager->RequestServerState({}, false);
  ASSERT_TRUE(Settle([this] { return data->Location(15)->cupcakes == 6; },
                     {Ovenfly::Currency::kRequestGet, Ovenfly::Currency::kRequestCommand}))
      << LogText();
  EXPECT_EQ(data->Location(7)->access, 0) << LogText();
  EXPECT_EQ(data->Location(15)->access, 0);
}

TEST_F(WalletStandInTest, AnOccasionGetFindsTheGiftForItsRestaurant)
{
  StartStandIn({{"occasion", {{"change", 4}, {"location", 7}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  manager->SendOccasion("get", "Birthday", 1, false, nullptr);
  ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
  EXPECT_EQ(manager->GetExtra("occasion", "change"), "4");
  EXPECT_EQ(manager->GetExtra("occasion", "id"), "Birthday:7:standin");
}

// A bought starter pack's "get" finds the pack, every value as the game
// reads it, as text; a "consume" gets a plain success.
TEST_F(WalletStandInTest, AStarterPackGetFindsThePackEveryValueAsText)
{
  StartStandIn({{"starterPack",
                 {{"coins", 1200}, {"gems", 15}, {"cupcakes", 4}, {"location", 1}, {"unlockCupcakes", "0"},
                  {"offerId", "pack-1"}}}});
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  manager->SendStarterPack("get", "", 3, false, nullptr);
  ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
  for (const auto& [key, value] : {std::pair{"coins", "1200"}, {"gems", "15"}, {"cupcakes", "4"}, {"location", "1"},
                                   {"unlockCupcakes", "0"}, {"offerId", "pack-1"}})
    EXPECT_EQ(manager->GetExtra("starter_pack", key), value) << key;
  manager->ClearExtra("starter_pack");
  manager->SendStarterPack("consume", "pack-1", -1, true, nullptr);
  ASSERT_TRUE(Settle([] { return true; }, {Ovenfly::Currency::kRequestCommand}));
  EXPECT_EQ(manager->GetExtra("starter_pack", "coins"), "");
}

} // namespace

namespace {

// A save the server refuses stays queued and goes again only after the
// queue's back-off, at least a second of game time apart, whatever the
// refusal; the record's coins and gems stay as they were.
class WalletRefusedSaveTest : public WalletStandInTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WalletRefusedSaveTest, ARefusedSaveIsKeptAndSentAgainOnlyAfterTheBackOff)
{
  data->coins = 700;
  data->gems = 9;
  StartStandIn({{"walletVerdict", {{"status", GetParam()}, {"kind", "save"}, {"count", 1000}}}});
  ASSERT_TRUE(Pump([this] { return JournalHas("wallet save verdict"); }));
  // Three seconds of game time, each frame given the time for an answer to
  // arrive.
  for (int frame = 0; frame < 150; ++frame) {
    manager->Update(0.02f);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_LE(JournalCount("wallet save"), 4) << "sent again without waiting";
  const std::vector<Ovenfly::Currency::ERequestKind> queued = Queued();
  EXPECT_NE(std::find(queued.begin(), queued.end(), Ovenfly::Currency::kRequestSave), queued.end()) << "dropped";
  EXPECT_EQ(data->coins, 700u);
  EXPECT_EQ(data->gems, 9u);
}

INSTANTIATE_TEST_SUITE_P(Refusals, WalletRefusedSaveTest, ::testing::Values("unavailable", "overloaded", "integrity"));

} // namespace
