/*
 * Runs a real server manager inside a test game and checks what it passes on to the wallet, the
 * offers manager, the companion and the game's messages. The fixture first puts a folder, clock,
 * log sink, settings file and backend wrapper in place. Each game-based test then builds its
 * managers and drives them by direct calls, by frames, or by companion answers that wait for the
 * deferred calls to run. Tests with a wallet server add a loopback peer and pump frames until its
 * replies are in, while the content pack tests use a manager with no game. Much of the state
 * touched here is process-wide, so the setup, reset and teardown orders matter.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>
#include <functional>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Companion/AdSystem.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/Companion/Events.h"
#include "Platform/Companion/Parameters.h"
#include "Platform/Companion/Points.h"
#include "Platform/Companion/Purchases.h"
#include "Platform/Companion/Shop.h"
#include "Platform/System/Clock.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "RVS/Manager.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovItemCatalog.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Menu/ovExitDialog.h"
#include "Src/Game/ovLocalSettings.h"
#include "Tools/GameXmlWriter.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovReturnRewards.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Managers/ovOffersManager.h"
#include "Src/Managers/ovServerManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/LogLines.h"
#include "Tools/PkfWriter.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "Tests/Ovenfly/GameDataTestSupport.h"
#include "Tests/Currency/WalletTestServer.h"
#include "Tests/Common/NullManagers.h"

namespace {

using namespace Ovenfly;

// The fixed wall clock in seconds, the unit in which offer end times are stored. The clock source
// multiplies it by 1000000 because that interface counts in microseconds.
constexpr int64_t kServerManagerNow = 1700000000;
// Written to online.json by the fixtures, expected back among the companion parameters, and
// searched for in the log. It must stay distinctive enough that no ordinary log line contains it
// by chance.
constexpr const char* kServerManagerPassword = "pA5s-w0rd!x9";

// The real server manager and offers manager over fresh records, with an
// offline wallet manager and a backend wrapper of the test's own.
class ServerManagerTest : public GameDataTest {
protected:
  // Prepares what the managers read while they are being made, but makes none itself. A test can
  // still change the record or write more files before it calls MakeWithServer().
  void SetUp() override
  {
    GameDataTest::SetUp();
    // The running test's name becomes part of the folder name, so tests do not read each other's
    // files.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    folder = MakeTestDir("server_manager_" + name) + "/";
    Platform::System::SetDataFolder(folder);
    Platform::System::SetWallClockSource([] { return kServerManagerNow * 1000000; });
    // The line store is shared between tests, so it is emptied before the sink starts to fill it.
    LogLines().clear();
    Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before a manager reads it.
    std::ofstream(folder + "online.json") << nlohmann::json{{"companionPassword", kServerManagerPassword}}.dump();
    wrapper = std::make_unique<RVSWrapper::RVSManager>();
    // The backend registration is a plain pointer and the fixture keeps the ownership, so
    // TearDown() has to clear it before the wrapper is freed.
    RVSWrapper::SetGameBackend(wrapper.get());
    dispatcher.AddGlobalHandler(&events);
  }
  // The base teardown runs while the backend, log sink, clock and folder are still set, so
  // whatever it takes down can still use them. They are withdrawn afterwards.
  void TearDown() override
  {
    dispatcher.RemoveHandler(&events);
    GameDataTest::TearDown();
    // Cleared before the reset below, so the global pointer never refers to a destroyed wrapper.
    RVSWrapper::SetGameBackend(nullptr);
    wrapper.reset();
    Platform::System::SetLogSink(nullptr);
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::SetDataFolder("");
  }

  // Builds the game with the real server and offers managers. The adjust callback runs before
  // those two factories are set, so a test can replace other parts, such as the dialogs, but not
  // these two.
  void MakeWithServer(std::function<void(SGameParts&)> adjust = {})
  {
    SGameParts parts = AllParts();
    if (adjust)
      adjust(parts);
    // The game owns what the factories return and the fixture only notes the addresses. Both
    // pointers are null until the factories have run and must not be used after
    // game->ReleaseManagers().
    parts.server = [this](CGameData& game) -> IServerManager* { return manager = new CServerManager(&game); };
    parts.offers = [this](CGameData& game) -> IOffersManager* { return offers = new COffersManager(&game); };
    Make(false, std::move(parts));
    // The codes have to be known before the managers are made, because construction hands them to
    // the companion joined by spaces: "en de pt-BR".
    for (const char* code : {"en", "de", "pt-BR"})
      game->AddLanguageCode(code);
    game->CreateManagers();
  }
  // The saved pair for the shop offer: value 0 is the offer number and value 1 its end time in
  // seconds. Both are 0 when there is no offer.
  SInfoValuePair& ShopOfferPair() { return game->GetInfoSaver()->Group(2); }

  std::string folder;
  std::unique_ptr<RVSWrapper::RVSManager> wrapper;
  // Counts the user events sent through the dispatcher, by type. It is registered by address, so
  // it is removed before the fixture goes away.
  EventRecorder events;
  CServerManager* manager = nullptr;
  COffersManager* offers = nullptr;
};

TEST_F(ServerManagerTest, ConstructionSetsTheCompanionParametersInOrderAndNeverLogsThePassword)
{
  // Set before the managers are made, since it is the saved language that construction passes to
  // the communicator.
  data->language = 16;
  MakeWithServer();
  using Property = Platform::Companion::Parameters::Property;
  const std::vector<Property> properties = Platform::Companion::Parameters::GetProperties();
  // The order of the entries is part of the expectation, as the comparison below goes index by
  // index.
  const std::vector<Property> expected = {
      {0x10200, true, "OvenflyWS", 0}, {0x10201, true, kServerManagerPassword, 0}, {0x10300, false, "", 0},
      {0x10301, false, "", 10},        {0x10202, true, "en", 0},                  {0xB00, false, "", 17},
      {0x10700, true, "en de pt-BR", 0}};
  // Stops the test on a length mismatch, which would otherwise let the loop index past the end of
  // the shorter list.
  ASSERT_EQ(properties.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(properties[i].id, expected[i].id);
    EXPECT_EQ(properties[i].isText, expected[i].isText);
    EXPECT_EQ(properties[i].text, expected[i].text);
    EXPECT_EQ(properties[i].integer, expected[i].integer);
  }
  // The start set the saved language: Brazilian Portuguese is "br".
  EXPECT_EQ(Platform::Companion::Communicator::GetLanguage(), "br");
  // Language numbers map to communicator codes: 2 gives "de", and a number with no language, such
  // as 999, falls back to "en" and does not keep the previous "de".
  manager->SetLanguage(2);
  EXPECT_EQ(Platform::Companion::Communicator::GetLanguage(), "de");
  manager->SetLanguage(999);
  EXPECT_EQ(Platform::Companion::Communicator::GetLanguage(), "en") << "a damaged number is English";
  // The sink has been collecting since SetUp(), so this covers the lines logged during
  // construction as well as those from the language changes.
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find(kServerManagerPassword), std::string::npos) << line;
}

// The game has no wallet manager of its own here: its getter returns the very object that the
// server manager holds.
TEST_F(ServerManagerTest, ItOwnsTheWalletManagerAndStartsTheBackendWrapper)
{
  MakeWithServer();
  ASSERT_NE(manager->GetCurrencyManager(), nullptr);
  EXPECT_EQ(game->GetCurrencyManager(), manager->GetCurrencyManager());
  EXPECT_NE(wrapper->GetManager(), nullptr);
  EXPECT_TRUE(manager->IsRunning());
}

// A message needs a known kind, a positive amount, currency 0 or 1 and a passive wallet. For
// example, "pts" 25 in currency 1 queues message 6 with 25 gems, while the same call in active
// mode queues nothing. The call returns true in all these cases, so its result does not tell
// whether a message was queued.
TEST_F(ServerManagerTest, PointsQueueTheirResultMessageUnlessNothingIsDue)
{
  MakeWithServer();
  const struct {
    const char* kind;
    int amount, currency;
    bool active;
    int message, coins, gems; // message 0: nothing queued
  } cases[] = {
      {"pts", 25, 1, false, 6, 0, 25}, {"pts", 40, 0, false, 5, 40, 0}, {"fbi", 7, 1, false, 18, 0, 7},
      {"fbi", 0, 0, false, 0, 0, 0},   {"pts", -3, 1, false, 0, 0, 0}, {"pts", 25, 1, true, 0, 0, 0},
      {"bonus", 25, 1, false, 0, 0, 0}, {"pts", 25, 2, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.amount) + " " + std::to_string(c.currency));
    // One manager serves all the rows, so the queue is emptied and the mode set anew for each of
    // them.
    game->GetResultMessages().clear();
    manager->GetCurrencyManager()->SetActiveMode(c.active);
    EXPECT_TRUE(manager->OnPointsReceived(c.kind, c.amount, c.currency));
    if (!c.message) {
      EXPECT_TRUE(game->GetResultMessages().empty());
      continue;
    }
    // Must be an ASSERT, because front() on an empty queue is undefined.
    ASSERT_EQ(game->GetResultMessages().size(), 1u);
    const SResultMessage& message = game->GetResultMessages().front();
    EXPECT_EQ(message.kind, c.message);
    EXPECT_EQ(message.coins, c.coins);
    EXPECT_EQ(message.gems, c.gems);
  }
}

// Status 0 is the one reported here: as message 7 when the wallet is passive, as pending dialog 62
// when it is active. Status 3 leaves no trace in either mode.
TEST_F(ServerManagerTest, AFailedInterstitialGoesToTheWalletInActiveModeElseToTheResultMessages)
{
  MakeWithServer();
  CCurrencyManager& wallet = *manager->GetCurrencyManager();
  const struct {
    int status;
    bool active;
    int pendingDialog; // the wallet's no-internet dialog waits for a running game
    // The row that expects dialog 62 comes last on purpose. The loop resets the messages and the
    // mode but not the pending dialog, so rows after it could no longer count on -1.
    size_t messages;
  } cases[] = {{0, false, -1, 1}, {3, false, -1, 0}, {3, true, -1, 0}, {0, true, 62, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + (c.active ? " active" : " passive"));
    game->GetResultMessages().clear();
    wallet.SetActiveMode(c.active);
    manager->OnInterstitialStatus(1, c.status);
    EXPECT_EQ(wallet.GetPendingDialog(), c.pendingDialog);
    ASSERT_EQ(game->GetResultMessages().size(), c.messages);
    if (c.messages) {
      EXPECT_EQ(game->GetResultMessages().front().kind, 7);
    }
  }
}

TEST_F(ServerManagerTest, AnOffersAnswerReachesTheOffersManagerUnlessItHasNoLifetime)
{
  MakeWithServer();
  // With a lifetime of 0 the whole answer is dropped, even though its text names offer 3: no
  // event, no stored id, and the request still counts as pending.
  manager->OnShopOffer(7, 0, 0, R"({"shopoffer": 3})");
  EXPECT_TRUE(manager->IsOffersPending()) << "a lifetime of 0 changes nothing";
  EXPECT_EQ(events.Count(int(EUserEventType::OffersRefresh)), 0);
  EXPECT_EQ(offers->GetStoredOfferId(), -1);

  // A lifetime above 0 is enough for the answer to be stored and the slot opened. Without a
  // "shopoffer" in the text, the saved pair stays at 0 and 0.
  manager->OnShopOffer(7, 0, 30, R"({"hprice": 1})");
  EXPECT_FALSE(manager->IsOffersPending());
  EXPECT_EQ(events.Count(int(EUserEventType::OffersRefresh)), 1) << "no \"shopoffer\" still refreshes";
  EXPECT_EQ(offers->GetStoredOfferId(), 7);
  EXPECT_EQ(offers->GetStoredText(), R"({"hprice": 1})");
  EXPECT_TRUE(offers->IsSlotOpen(12));
  EXPECT_EQ(ShopOfferPair().Get(0), 0);
  EXPECT_EQ(ShopOfferPair().Get(1), 0);
  EXPECT_EQ(manager->GetOffersVersion(), 7);

  manager->OnShopOffer(8, 0, 30, R"({"shopoffer": 42})");
  EXPECT_EQ(ShopOfferPair().Get(0), 42);
  // The lifetime is in minutes and the stored end time in seconds: 1700000000 + 30 * 60 =
  // 1700001800.
  EXPECT_EQ(ShopOfferPair().Get(1), kServerManagerNow + 30 * 60);

  // A reset also sends a refresh, which makes three in all: answer 7, answer 8 and this one. The
  // ignored answer with lifetime 0 is not among them.
  manager->OnOffersReset();
  EXPECT_EQ(ShopOfferPair().Get(0), 0);
  EXPECT_EQ(manager->GetOffersVersion(), -1);
  EXPECT_EQ(offers->GetStoredOfferId(), -1);
  EXPECT_EQ(events.Count(int(EUserEventType::OffersRefresh)), 3);
}

TEST_F(ServerManagerTest, TheCompanionsAnswersAreTakenUpOnTheGameThreadsFrame)
{
  // Written before the managers are made, so the answers are there when the companion starts. The
  // points line follows the argument order of OnPointsReceived(): kind, amount, currency, so "pts
  // 25 1" ends as 25 gems.
  std::ofstream(folder + "companion-answers") << "offer=9 20 {\"hprice\": true}\npoints=pts 25 1\n";
  MakeWithServer();
  EXPECT_EQ(offers->GetStoredOfferId(), -1) << "nothing before the frame";
  EXPECT_FALSE(manager->IsSecondReady());
  // Stands in for the game thread's frame. Answers are queued as deferred calls and change no game
  // state until this runs.
  RunDeferredCalls();
  EXPECT_EQ(offers->GetStoredOfferId(), 9);
  ASSERT_EQ(game->GetResultMessages().size(), 1u);
  EXPECT_EQ(game->GetResultMessages().back().gems, 25);
  EXPECT_TRUE(manager->IsSecondReady()) << "the start without a server failed";
  EXPECT_FALSE(manager->IsReady());

  // The companion keeps the points' callback object past the manager.
  game->ReleaseManagers();
  // Emptied so that the search below can match only lines logged after the manager was released.
  LogLines().clear();
  // The callback object is still reachable but has no manager behind it. The points must be logged
  // as not taken up, and the message count stays at the 1 from before.
  Platform::Companion::Points::Give({"pts", 10, 0});
  RunDeferredCalls();
  EXPECT_EQ(game->GetResultMessages().size(), 1u);
  EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("points \"pts\" were not taken up") != std::string::npos;
  }));
}

// The communicator's value names the merchandise shop in Base64; the shop
// listener keeps it decoded once the game thread's frame has taken it up.
TEST_F(ServerManagerTest, TheCompanionsShopValueIsKeptDecodedUntilAValueNamesNoShop)
{
  // The value is a JSON object, of which the listener uses "shop" and passes over other members
  // such as "n".
  std::ofstream(folder + "companion-answers") << "shop={\"shop\": \"aHR0cHM6Ly9zaG9wLmV4YW1wbGU=\", \"n\": 2}\n";
  MakeWithServer();
  EXPECT_EQ(manager->GetShopValue(), "") << "nothing before the frame";
  RunDeferredCalls();
  EXPECT_EQ(manager->GetShopValue(), "https://shop.example");

  // Text that is not JSON names no shop, and the log says why.
  LogLines().clear();
  // Cut off in the middle of the object, so it cannot be parsed. The value kept so far is dropped,
  // not left standing.
  Platform::Companion::Shop::Give("{\"shop\": ");
  RunDeferredCalls();
  EXPECT_EQ(manager->GetShopValue(), "");
  EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("Shop: the shop value is not read") != std::string::npos;
  }));
  // A proper value after a bad one is taken up again, so a parse failure does not end the
  // listening.
  Platform::Companion::Shop::Give("{\"shop\": \"eA==\"}");
  RunDeferredCalls();
  EXPECT_EQ(manager->GetShopValue(), "x");

  // A value given once the manager is gone reaches no listener.
  game->ReleaseManagers();
  // With no listener left, the text stays with the companion just as it was given, still encoded,
  // until TakeValue() fetches it.
  Platform::Companion::Shop::Give("{\"shop\": \"eQ==\"}");
  RunDeferredCalls();
  EXPECT_EQ(Platform::Companion::Shop::TakeValue(), "{\"shop\": \"eQ==\"}") << "untaken";
}

// The wallet side of the server manager, against the loopback wallet server.
class ServerManagerWallet : public ServerManagerTest {
protected:
  // Given both to the test server and to online.json. The two sides must hold the same key for
  // signed messages to be accepted.
  static constexpr const char* kKey = "Wq7vT2mZp9Lx4Rb1";

  // Replaces the online.json written by SetUp(), which is why the password is repeated here. It
  // must run instead of MakeWithServer(), not after it, because the managers read the file when
  // they are made.
  void MakeOnline()
  {
    std::ofstream(folder + "online.json")
        << nlohmann::json{{"companionPassword", kServerManagerPassword},
                          {"walletAddress", wallet.Address()},
                          {"signingKey", kKey},
                          {"probeHosts", {wallet.Address()}},
                          {"networkAvailable", true}}
               .dump();
    MakeWithServer();
  }
  // Steps the manager until the condition holds, looking at it after each update, so at least one
  // frame runs. The limit is 4000 frames: 4000 * 0.05 = 200 seconds of game time, in about 4
  // seconds or more of real time. It returns false when the frames run out, so callers assert on
  // the result.
  bool PumpUntil(const std::function<bool()>& done)
  {
    for (int frame = 0; frame < 4000; ++frame) {
      manager->Update(0.05f);
      if (done())
        return true;
      // Real time has to pass between frames for the loopback traffic to move; game time alone
      // does not bring an answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Counts the messages that contain the text, not the occurrences within one message. The match
  // is on raw bytes, so callers must spell JSON exactly as it is sent, without spaces.
  int Served(const std::string& text) const
  {
    int count = 0;
    for (const SServedMessage& message : wallet.Messages())
      if (message.bytes.find(text) != std::string::npos)
        ++count;
    return count;
  }

  // Declared before the server, so it is constructed first and destroyed last, and covers the
  // server's whole life.
  WalletNetScope scope;
  WalletTestServer wallet{kKey, kWalletDeviceMs};
};

TEST_F(ServerManagerWallet, WhatTheGameAsksOfTheWalletReachesTheWalletManager)
{
  MakeOnline();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  EXPECT_FALSE(manager->IsWalletLoggedIn());
  // Being logged in needs just a session, while being online also needs active mode. The two steps
  // are checked apart for that reason.
  currency.SetSession("session.AAEC");
  EXPECT_TRUE(manager->IsWalletLoggedIn());
  EXPECT_FALSE(manager->IsWalletOnline());
  currency.SetActiveMode(true);
  EXPECT_TRUE(manager->IsWalletOnline());

  manager->SendPurchaseItem(2, "ingredient", "Tomato", 3);
  EXPECT_TRUE(manager->HasPendingCommand("purchaseItem"));
  EXPECT_FALSE(manager->HasPendingCommand("daily"));
  manager->RequestDaily();
  EXPECT_TRUE(manager->HasPendingCommand("daily"));
  manager->AddPendingAmounts(30, 4);
  EXPECT_EQ(currency.GetPendingCoins(), 30);
  EXPECT_EQ(currency.GetPendingGems(), 4);
  // Each amount is reduced on its own and stops at zero: 30 - 50 gives 0 coins, 4 - 1 gives 3
  // gems.
  manager->ReducePendingAmounts(50, 1);
  EXPECT_EQ(currency.GetPendingCoins(), 0);
  EXPECT_EQ(currency.GetPendingGems(), 3);

  ASSERT_TRUE(PumpUntil([&] { return Served("purchaseItem") == 1; }));
  // Copies the first matching message. If none matched, the empty one returned makes the text
  // checks below fail instead of reading something invalid.
  const SServedMessage message = [&] {
    for (const SServedMessage& served : wallet.Messages())
      if (served.bytes.find("purchaseItem") != std::string::npos)
        return served;
    return SServedMessage{};
  }();
  EXPECT_NE(message.bytes.find("\"location\":2"), std::string::npos) << message.bytes;
  EXPECT_NE(message.bytes.find("\"progress\":3,\"type\":\"ingredient\",\"name\":\"Tomato\""), std::string::npos)
      << message.bytes;
  // The server having seen the command does not mean that its answer is back, so the pending mark
  // needs a wait of its own.
  ASSERT_TRUE(PumpUntil([&] { return !manager->HasPendingCommand("purchaseItem"); }));
}

// The game's delegate hears the answer to its command through the relay the
// manager keeps for it; a passive wallet tells no one, nor does an answer
// that comes after its delegate is gone.
TEST_F(ServerManagerWallet, AnIncomeClaimsAnswerReachesTheGamesDelegateWhileTheWalletIsActive)
{
  MakeOnline();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  currency.SetSession("session.AAEC");
  currency.SetActiveMode(true);
  // The count behind the reference lives outside the object, so it can still be read when the
  // delegate itself has been destroyed.
  struct Counting : IRequestDelegate {
    explicit Counting(int& told) : told(told) {}
    void OnSuccess() override { ++successes, ++told; }
    void OnFailure() override { ++failures, ++told; }
    int successes = 0, failures = 0;
    int& told;
  };
  int told = 0;
  auto delegate = std::make_shared<Counting>(told);
  // Two claims for the same location are not merged: each goes out with its own amount, and the
  // delegate is told twice.
  manager->SendGeneratingCoins(2, 150, delegate);
  manager->SendGeneratingCoins(2, 40, delegate);
  ASSERT_TRUE(PumpUntil([&] { return delegate->successes == 2; }));
  EXPECT_EQ(Served("\"location\":2,\"coins\":150"), 1);
  EXPECT_EQ(Served("\"location\":2,\"coins\":40"), 1);
  EXPECT_EQ(delegate->failures, 0);

  currency.SetActiveMode(false);
  manager->SendGeneratingCoins(3, 10, delegate);
  // Both conditions are needed. The first shows that the request arrived, the second that its
  // answer has been handled, and only then does an unchanged success count prove that the delegate
  // was not told.
  ASSERT_TRUE(PumpUntil([&] { return Served("\"location\":3") == 1 && !manager->HasPendingCommand("generatingCoins"); }));
  EXPECT_EQ(delegate->successes, 2);

  currency.SetActiveMode(true);
  int toldGone = 0;
  auto gone = std::make_shared<Counting>(toldGone);
  manager->SendGeneratingCoins(4, 20, gone);
  // Drops the test's only reference while the command is under way. The count stays at 0 because
  // the relay does not keep the delegate alive; if it did, the answer would raise it to 1.
  gone.reset();
  ASSERT_TRUE(PumpUntil([&] { return Served("\"location\":4") == 1 && !manager->HasPendingCommand("generatingCoins"); }));
  EXPECT_EQ(toldGone, 0);
}

TEST_F(ServerManagerWallet, AWalletThatMustBeOnlineStopsWaitingOnceAProbeReachesItsHost)
{
  MakeOnline();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  currency.SetConnectivityRequired(true);
  // A probe has to go out and come back, so this takes several frames and cannot be checked
  // straight after the call above.
  ASSERT_TRUE(PumpUntil([] { return Currency::CHostPinger::IsReachable(); }));
  EXPECT_FALSE(manager->IsWalletWaitingForConnection());
}

// In active mode the follow reward is a "free" command that waits in the
// stored requests until the wallet server has answered it.
TEST_F(ServerManagerWallet, TheFollowRewardIsReportedAsFreeAndConfirmedByTheServer)
{
  MakeOnline();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  currency.SetSession("session.AAEC");
  currency.SetActiveMode(true);
  // The reward amount comes from the configuration, so it is set before the dialog grants
  // anything.
  Tools::GameConfigXml config;
  config.rootAttributes = {{"FollowRewardCoins", "100"}};
  SetConfig(config);
  CExitDialog exit(game.get());
  exit.GrantFollowReward();
  EXPECT_TRUE(manager->HasPendingCommand("free"));
  // The request is already stored before any frame has run. The stored text is emptied once the
  // server's answer is in, as checked below.
  EXPECT_NE(GetStoredValue("currency0").find("free"), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] { return Served("free") == 1; }));
  EXPECT_EQ(Served("{\"id\":\"followTwitter\",\"type\":\"coins\"}"), 1);
  ASSERT_TRUE(PumpUntil([&] { return !manager->HasPendingCommand("free"); }));
  EXPECT_EQ(GetStoredValue("currency0"), "");
  // Granted once per record: a second answer reports nothing.
  exit.GrantFollowReward();
  EXPECT_FALSE(manager->HasPendingCommand("free"));
}

TEST_F(ServerManagerTest, EachFrameStepsTheAdSystemAndTrackedEventsReachTheCompanion)
{
  MakeWithServer();
  // The tick count is process-wide and may have been raised by earlier tests, so the check is on
  // the difference.
  const int before = Platform::Companion::AdSystem::GetState().ticks;
  for (int frame = 0; frame < 3; ++frame)
    manager->Update(0.02f);
  EXPECT_EQ(Platform::Companion::AdSystem::GetState().ticks, before + 3);

  // Reports are process-wide too and are cleared so that the list starts with this test's events.
  Platform::Companion::Events::ResetReports();
  manager->TrackEvent(42);
  manager->TrackEvent(7);
  const std::vector<Platform::Companion::Events::Report> reports = Platform::Companion::Events::GetReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].number, 42);
  EXPECT_EQ(reports[1].number, 7);
  EXPECT_TRUE(reports[0].flag && reports[1].flag);
  // Once the manager is gone its events object is too.
  game->ReleaseManagers();
  // Number 9 finds no events object to go to, so the list keeps its two reports.
  Platform::Companion::Events::Track(9, true);
  EXPECT_EQ(Platform::Companion::Events::GetReports().size(), 2u);
}

// Pauses do not nest: after two calls of OnPause(), a single OnResume() ends the pause.
TEST_F(ServerManagerTest, ASecondPauseLogsTheBackendManagersWarningAndStaysPaused)
{
  MakeWithServer();
  manager->OnPause();
  ASSERT_TRUE(wrapper->GetManager()->IsPaused());
  // Clears the lines of the first pause, so the warning found below must come from the second.
  LogLines().clear();
  manager->OnPause();
  EXPECT_TRUE(wrapper->GetManager()->IsPaused());
  EXPECT_TRUE(std::any_of(LogLines().begin(), LogLines().end(), [](const std::string& line) {
    return line.find("Manager::OnResume() not called") != std::string::npos;
  }));
  manager->OnResume();
  EXPECT_FALSE(wrapper->GetManager()->IsPaused());
}

// Notes what the online parts tell it; may remove another listener when told.
class ServerManagerOnlineLog : public IOnlineListener {
public:
  // Several listeners write to one list, so it shows the order in which they were told. The list
  // is held by reference and has to outlive them.
  ServerManagerOnlineLog(std::string name, std::vector<std::string>& heard) : m_name(std::move(name)), m_heard(heard)
  {
  }
  void OnOffersChanged() override
  {
    // Noted before the callback runs, so the entry is there even if the callback changes the set
    // of listeners.
    m_heard.push_back(m_name + " packs");
    if (removeOnTold)
      removeOnTold();
  }
  void OnWalletLogin() override { m_heard.push_back(m_name + " login"); }
  // Runs inside the manager's round of notifications. Left empty, it does nothing.
  std::function<void()> removeOnTold;

private:
  std::string m_name;
  std::vector<std::string>& m_heard;
};

TEST_F(ServerManagerTest, OnlineListenersHearThePacksChangeAndTheWalletLogInUntilRemoved)
{
  MakeWithServer();
  std::vector<std::string> heard;
  ServerManagerOnlineLog first("first", heard), second("second", heard), third("third", heard);
  manager->AddOnlineListener(&first);
  manager->AddOnlineListener(&second);
  // Adding a listener that is already registered has no effect: it is told once and keeps its
  // first place in the order.
  manager->AddOnlineListener(&first);
  manager->OnDlcListRebuilt();
  manager->GetCurrencyManager()->NotifyLogin(currency::kStatusSucceeded);
  manager->GetCurrencyManager()->NotifyLogin(currency::kStatusSucceeded + 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first packs", "second packs", "first login", "second login"}))
      << "once each, in order of registration; a failed login is not told";

  heard.clear();
  manager->RemoveOnlineListener(&first);
  manager->AddOnlineListener(&third);
  // The order is now second, then third. Second removes third in the middle of the round, and
  // third must then be skipped even though the round had already begun.
  second.removeOnTold = [&] { manager->RemoveOnlineListener(&third); };
  manager->OnDlcListRebuilt();
  EXPECT_EQ(heard, std::vector<std::string>{"second packs"}) << "removed ones, even while others are told, hear nothing";
  // The manager lives on until TearDown() and holds plain pointers, so listeners on the test's
  // stack have to be removed before they go out of scope.
  manager->RemoveOnlineListener(&second);
}

// Either content-list report rebuilds the list; the download reports, whose
// work the backend's downloads do, change nothing.
TEST_F(ServerManagerTest, TheCompanionsContentListReportsEmptyThePackListAndTellTheGame)
{
  MakeWithServer();
  std::vector<std::string> heard;
  ServerManagerOnlineLog listener("listener", heard);
  manager->AddOnlineListener(&listener);
  adsystem::IDLC& reports = *manager;
  reports.Report1();
  reports.Report2();
  EXPECT_EQ(events.Count(int(EUserEventType::DlcListUpdated)), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"listener packs", "listener packs"}));
  reports.Report3(1, 0, 0);
  // The second argument does not fit in 32 bits, so the call also covers the full width of that
  // parameter.
  reports.Report4(1, int64_t(1) << 40, 1, 2);
  reports.Report5(1, 0);
  reports.Report7(1, 5);
  reports.Report8(1);
  reports.Report9(7, 0);
  EXPECT_EQ(events.Count(int(EUserEventType::DlcListUpdated)), 2);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_FALSE(manager->IsDownloadingAnyContentPack());
  manager->RemoveOnlineListener(&listener);
}

// Being ready and waiting for a connection are separate states: the first follows the initial
// check, the second the connectivity requirement together with the probes.
TEST_F(ServerManagerTest, TheWalletIsReadyOnceItsFirstAnswersArrivedAndWaitsWhileItMustBeOnlineAndIsNot)
{
  MakeWithServer();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  EXPECT_TRUE(manager->IsWalletReady()) << "a passive wallet has nothing to wait for";
  currency.SetFirstCheckDone(false);
  EXPECT_FALSE(manager->IsWalletReady());
  currency.SetFirstCheckDone(true);
  EXPECT_TRUE(manager->IsWalletReady());

  EXPECT_FALSE(manager->IsWalletWaitingForConnection());
  currency.SetConnectivityRequired(true);
  EXPECT_TRUE(manager->IsWalletWaitingForConnection()) << "no probe has reached a host";
  currency.SetConnectivityRequired(false);
  EXPECT_FALSE(manager->IsWalletWaitingForConnection());
}

TEST_F(ServerManagerTest, AnAppliedCloudCopyPutsTheNextWalletSaveAMinuteOff)
{
  MakeWithServer();
  CCurrencyManager& currency = *manager->GetCurrencyManager();
  // Starts from 0, so the 60 seconds read below can only come from applying the copy.
  currency.SetSaveTimer(0.0f);
  // A separate buffer, so that the source of the cloud save is not the live record that it is
  // applied to.
  const auto copy = std::make_unique<SSaveData>(*data);
  ASSERT_TRUE(game->ApplyCloudSave(copy.get(), sizeof(SSaveData), 0));
  EXPECT_FLOAT_EQ(currency.GetSaveTimer(), 60.0f);
}

// Dialogs that are open, for the wallet manager's look at them.
class ServerManagerOpenDialogs : public NullDialogManager {
public:
  // The last entry is the top dialog, and 0 means that none is open.
  int GetTopDialogKind() const override { return open.empty() ? 0 : open.back(); }
  bool IsDialogOpen(int kind) const override { return std::find(open.begin(), open.end(), kind) != open.end(); }
  std::vector<int> open;
};

TEST_F(ServerManagerTest, TheCloudSaveIsBusyWhileOneOfTheWalletsCloudDialogsIsOpen)
{
  // Filled in by the factory when the managers are made. The game owns the object, and the test
  // uses the pointer to change which dialogs count as open.
  ServerManagerOpenDialogs* dialogs = nullptr;
  MakeWithServer([&](SGameParts& parts) {
    parts.dialogs = [&](CGameData&) -> IDialogManager* { return dialogs = new ServerManagerOpenDialogs(); };
  });
  game->Init();
  ASSERT_NE(dialogs, nullptr);
  for (const int kind : {int(EDialogID::ICloud), int(EDialogID::ICloudLoaded), int(EDialogID::ICloudPlaying)}) {
    SCOPED_TRACE(kind);
    // The shop dialog lies on top of the cloud dialog, so the manager must look through all the
    // open dialogs and not just at the top one.
    dialogs->open = {kind, int(EDialogID::EnterShop)};
    // The list is changed before the event is sent, because the event is what makes the wallet
    // manager look at the dialogs again.
    dispatcher.Send(int(EUserEventType::DialogLoaded));
    EXPECT_TRUE(manager->IsCloudSaveBusy());
    dialogs->open = {int(EDialogID::EnterShop)};
    dispatcher.Send(int(EUserEventType::DialogClosed));
    EXPECT_FALSE(manager->IsCloudSaveBusy());
  }
}

TEST_F(ServerManagerTest, InteriorItemsAreTheWalletCatalogsOfTheRestaurant)
{
  MakeWithServer();
  // Restaurants count from 1 and catalog entries from 0, so restaurant 2 reads entry 1. Numbers 0
  // and 40 lie outside the three entries and give an empty list.
  Currency::ItemCatalog().assign(3, {});
  // Entered as 7 and then 2, but returned as 2 and then 7, so the result is in order of save
  // index.
  Currency::ItemCatalog()[1].interior = {{7, {"Table", "", 3, 0, 0}}, {2, {"Lamp", "", 1, 0, 0}}};
  Currency::ItemCatalog()[2].apparatus = {{1, {"Oven", "", 2, 0, 0}}};
  const std::vector<SInteriorItemName> items = manager->GetInteriorItems(2);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].saveIndex, 2);
  EXPECT_EQ(items[0].name, "Lamp");
  EXPECT_EQ(items[1].saveIndex, 7);
  EXPECT_EQ(items[1].name, "Table");
  EXPECT_TRUE(manager->GetInteriorItems(3).empty()) << "appliances are no interior";
  EXPECT_TRUE(manager->GetInteriorItems(0).empty());
  EXPECT_TRUE(manager->GetInteriorItems(40).empty());
  // The catalog is process-wide and would otherwise carry these items into later tests.
  Currency::ItemCatalog().clear();
}

TEST_F(ServerManagerTest, AStorePurchaseReachesTheCompanionAndTheStoredSocialIdIsNoted)
{
  MakeWithServer();
  // Clears reports left by earlier tests, so the indices below refer to the two purchases made
  // here.
  Platform::Companion::Purchases::ResetReports();
  manager->ReportPurchase(7, 100000);
  manager->ReportPurchase(9, 35);
  const std::vector<Platform::Companion::Purchases::Report> reports = Platform::Companion::Purchases::GetReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].productCode, 7);
  EXPECT_EQ(reports[1].productCode, 9);
  EXPECT_EQ(reports[0].count, 1) << "the count, never the amount";
  EXPECT_EQ(reports[1].count, 1);

  EXPECT_FALSE(manager->IsSocialIdStored());
  game->StoreSocialId();
  EXPECT_TRUE(manager->IsSocialIdStored());
}

// Content packs in the package folder, with a server manager of no game.
class ServerManagerPacks : public ::testing::Test {
protected:
  // Shuts the file system down first to drop volumes left by other tests, then mounts the folder
  // before the manager is made. The manager gets a null game, so these tests can use only what
  // works without one.
  void SetUp() override
  {
    Zarn::VirtualFileSystem::Shutdown();
    dir = MakeTestDir("server_manager_packs");
    Zarn::VirtualFileSystem::MountPackageFolder(dir.c_str());
    manager = std::make_unique<CServerManager>(nullptr);
  }
  // The manager goes before the file system in which it mounted its packs. The package folder is
  // then set back between two shutdowns, so the file system is left down for the next test.
  void TearDown() override
  {
    manager.reset();
    Zarn::VirtualFileSystem::Shutdown();
    Zarn::VirtualFileSystem::MountPackageFolder("");
    Zarn::VirtualFileSystem::Shutdown();
  }
  // Writes a pack holding the single file Offer.txt. A failed ASSERT here leaves this helper but
  // not the calling test, and a subfolder in the name has to exist beforehand.
  void WritePack(const std::string& name, const std::string& text)
  {
    Tools::PkfWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFile("Offer.txt", std::vector<uint8_t>(text.begin(), text.end()), error)) << error;
    ASSERT_TRUE(writer.Write(dir + "/" + name, error)) << error;
  }
  std::string dir;
  std::unique_ptr<CServerManager> manager;
};

TEST_F(ServerManagerPacks, APackIsThereWithBothItsFilesAndAPlainName)
{
  WritePack("offer", "first");
  WritePack("half", "half");
  // Takes away one of the pack's two files, since a pack counts as there only when both exist.
  std::filesystem::remove(dir + "/half.P00");
  std::filesystem::create_directories(dir + "/sub");
  // This pack is complete on disk, so its rows below fail because of the separator in the name and
  // not because of a missing file.
  WritePack("sub/inner", "inner");
  const struct {
    const char* name;
    bool there;
  } cases[] = {{"offer", true}, {"half", false}, {"missing", false}, {"sub/inner", false},
               {"sub\\inner", false}, {"", false}, {"..", false}, {nullptr, false}};
  for (const auto& c : cases) {
    // A std::string cannot be built from a null pointer, so the null row needs a text of its own.
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(manager->ContentPackExists(c.name), c.there);
    EXPECT_EQ(manager->IsContentPackReady(c.name), c.there) << "no pack group holds it";
    EXPECT_FALSE(manager->CanDownloadContentPack(c.name));
    EXPECT_FALSE(manager->DownloadContentPack(c.name)) << "no content list offers it";
    EXPECT_FALSE(manager->IsDownloadingContentPack(c.name));
  }
  // Mounting returns no result, so the volume count is what shows that both calls did nothing.
  manager->MountContentPack("sub/inner");
  manager->MountContentPack("half");
  EXPECT_EQ(manager->GetOfferVolumeCount(), 0u) << "a pack that is not there is not mounted";
}

TEST_F(ServerManagerPacks, AnOfferPackMountedTwiceIsTwiceInTheFileSystemTheLaterFirst)
{
  WritePack("offer", "first");
  manager->MountContentPack("offer");
  // Noted between the two mounts, so the checks below can tell the older volume from the newer
  // one.
  const Zarn::VirtualFileSystem::Volume::CBase* first = Zarn::VirtualFileSystem::Volume::GetFirstMounted();
  manager->MountContentPack("offer");
  ASSERT_EQ(manager->GetOfferVolumeCount(), 2u);
  const Zarn::VirtualFileSystem::Volume::CBase* head = Zarn::VirtualFileSystem::Volume::GetFirstMounted();
  ASSERT_NE(head, nullptr);
  EXPECT_NE(head, first);
  // A new volume goes to the head of the list and links to the previous head, so a second mount
  // adds to the first and does not replace it.
  EXPECT_EQ(head->GetNext(), first);
  EXPECT_STREQ(head->GetName(), "Win8PKF(offer)");
  Zarn::VirtualFileSystem::CScopedFile file(Zarn::VirtualFileSystem::Open("Offer.txt"));
  ASSERT_NE(file.Get(), nullptr);
  // Both volumes hold the same Offer.txt, so the text cannot show which one was read. The file's
  // volume does: the search starts at the head and the latest mount wins.
  EXPECT_EQ(file->GetVolume(), head);
  std::string text(size_t(file->GetSize()), '\0');
  file->Read(text.data(), int(text.size()), true);
  EXPECT_EQ(text, "first");
}

} // namespace
