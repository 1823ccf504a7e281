/*
 * Checks how a paid starter pack, purchase kind 3, becomes a grant in the save data. A finished
 * purchase queues a "get" command; the answer's values land in the wallet manager's extras, from
 * which the delegate reads them, credits coins, gems and cupcakes and queues a "consume" naming
 * the offer. The fixture runs a wallet manager against scripted answers and gives the game data a
 * server that hands out that same manager. Purchases made without a session and the count of
 * unanswered packs outlast a failed attempt, so a later login can take them up again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "Currency/Status.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovPendingPurchases.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Managers/RVSWrapper/ovStarterPackDelegate.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

using Ovenfly::RVSWrapper::StarterPack::Delegate;

// Hears the purchases the wallet manager finishes.
class StarterPackPurchaseLog : public Ovenfly::Currency::CurrencyDelegate {
public:
  // The tuples keep the argument order (coins, gems, kind, result), so a whole sequence can be
  // compared at once.
  void OnPurchaseFinished(int coins, int gems, int kind, int result) override
  {
    finished.emplace_back(coins, gems, kind, result);
  }
  std::vector<std::tuple<int, int, int, int>> finished;
};

// The game data's wallet manager is the test's.
class StarterPackServer : public FakeServer {
public:
  // Takes the fixture's smart pointer by reference, not the manager it holds. The server is made
  // during SetUp, and a manager set or replaced later is still the one returned.
  StarterPackServer(PartLog& log, const std::unique_ptr<Ovenfly::CCurrencyManager>& wallet)
    : FakeServer(log, "Server"), m_wallet(wallet)
  {
  }
  Ovenfly::CCurrencyManager* GetCurrencyManager() const override { return m_wallet.get(); }

private:
  const std::unique_ptr<Ovenfly::CCurrencyManager>& m_wallet;
};

class StarterPackTest : public WalletAccountTest {
protected:
  // The base has already built game data with its own parts; that is released and built again with
  // the server above. The currency part returns null, so the wallet manager in use is the
  // fixture's.
  void SetUp() override
  {
    WalletAccountTest::SetUp();
    game->ReleaseManagers();
    game.reset();
    Ovenfly::SGameParts parts = AllParts();
    parts.server = [this](Ovenfly::CGameData&) -> Ovenfly::IServerManager* {
      return gameServer = new StarterPackServer(log, manager);
    };
    parts.currency = [](Ovenfly::CGameData&) -> Ovenfly::CCurrencyManager* { return nullptr; };
    Make(true, std::move(parts));
    // Pending purchases and the unanswered mark live in stored settings, so what an earlier test
    // left would be reported or asked for in this one.
    Ovenfly::Currency::ClearPendingPurchases();
    Ovenfly::RemoveStoredValue("starterPackUnanswered");
  }
  void TearDown() override
  {
    // Both delegates are members of this class and are destroyed before the base's manager, so the
    // manager must drop its pointers to them first.
    if (manager) {
      manager->RemoveDelegate(&purchases);
      manager->RemoveDelegate(&pack);
    }
    WalletAccountTest::TearDown();
  }
  // The server keeps the player in passive mode, where a "get" has its
  // attempt limit.
  static Answer PassiveSession(const char* text)
  {
    // The flags are set after the ordinary session answer has been filled in, so they replace
    // whatever it put there.
    return [text](Tools::SWalletResponse& answer) {
      Session(text)(answer);
      answer.flags = std::vector<std::string>{"passive"};
    };
  }
  // Leaves the fixture with a session in passive mode and the pack delegate listening. The
  // delegate is added after StartAccount(), when there is a manager to add it to.
  void LoggedInWithPack()
  {
    StoreAccount("player.AAEC");
    Script(PassiveSession("session"));
    StartAccount();
    manager->AddDelegate(&pack);
    ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
    ASSERT_FALSE(manager->IsActiveMode());
  }
  // The "get" answer naming the pack's values.
  static Answer PackAnswer(const nlohmann::json& values)
  {
    // The values are captured by copy, because the answer is filled in later, when the request is
    // served.
    return [values](Tools::SWalletResponse& answer) { answer.extra = values.dump(); };
  }
  // Numbers are written as strings because Answered() reads each value as one. The pack holds 100
  // coins, 5 gems and 3 cupcakes, for restaurant 2 unless told otherwise.
  static nlohmann::json ValidPack(const std::string& location = "2")
  {
    return {{"coins", "100"}, {"gems", "5"},      {"cupcakes", "3"},
            {"location", location}, {"unlockCupcakes", "1"}, {"offerId", "Starter_Pack_1"}};
  }
  Ovenfly::SLocationSave& Restaurant(int number) { return *data->Location(number); }
  // Sees queued commands only: once the "get" has been answered, the "consume" stands alone.
  std::vector<std::string> PackFields()
  {
    std::vector<std::string> fields;
    for (const Ovenfly::Currency::CommandRequest* command : QueuedCommands("starter_pack"))
      fields.push_back(command->m_sFields);
    return fields;
  }
  // The answer handed to the delegate as the wallet manager would.
  void Answered(const nlohmann::json& values)
  {
    // Fills the extras first because OnSuccess() takes the values from there. No request is sent,
    // so no session is needed.
    for (const auto& [key, value] : values.items())
      manager->SetExtra("starter_pack", key, value.get<std::string>());
    Ovenfly::Currency::CommandRequest answered(manager.get(), "starter_pack", {});
    pack.OnSuccess(&answered);
  }

  Delegate pack;
  StarterPackPurchaseLog purchases;
  StarterPackServer* gameServer = nullptr; // owned by the game data
};

// Purchases handed over while no session exists wait in the local settings,
// and the next login confirms them to the store and reports each once, in
// hand-over order; only a starter pack asks the server for its contents.
TEST_F(StarterPackTest, APurchaseHandedOverLoggedOutIsFinishedOnceAfterTheLogin)
{
  // Each kind gets amounts of its own: kind 3 is kept with 30 coins and 3 gems. That way a
  // mixed-up order or a swapped field shows in the comparison.
  const std::vector<std::string> ids = {"{00000000-0000-4000-8000-000000000001}",
                                        "{00000000-0000-4000-8000-000000000002}",
                                        "{00000000-0000-4000-8000-000000000003}"};
  for (int kind = 1; kind <= 3; ++kind) {
    // Plays the store's record of the purchase. It must be gone once the purchase has been
    // confirmed.
    Ovenfly::SetStoredValue(ids[size_t(kind - 1)], "receipt");
    Ovenfly::Currency::KeepPendingPurchase({ids[size_t(kind - 1)], 10 * kind, kind, kind});
  }
  // A damaged entry is skipped, not reported.
  Ovenfly::Currency::KeepPendingPurchase({"bad;id", 1, 1, 3});
  // Four entries were handed over, and the one with a semicolon in its id does not come back.
  EXPECT_EQ(Ovenfly::Currency::LoadPendingPurchases().size(), 3u);

  StoreAccount("player.AAEC");
  Script(PassiveSession("session"));
  StartAccount();
  manager->AddDelegate(&purchases);
  manager->AddDelegate(&pack);
  EXPECT_TRUE(purchases.finished.empty());
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));

  const std::vector<std::tuple<int, int, int, int>> expected = {{10, 1, 1, 0}, {20, 2, 2, 0}, {30, 3, 3, 0}};
  EXPECT_EQ(purchases.finished, expected);
  for (const std::string& id : ids)
    EXPECT_EQ(Ovenfly::GetStoredValue(id), "") << "the store was told of " << id;
  EXPECT_TRUE(Ovenfly::Currency::LoadPendingPurchases().empty());
  ASSERT_EQ(PackFields(), std::vector<std::string>{"{\"type\":\"get\",\"id\":\"\"}"});
  const Ovenfly::Currency::CommandRequest& get = *QueuedCommands("starter_pack").front();
  // The request gives up after three attempts and is not restored, so the unanswered count is what
  // remembers the paid pack.
  EXPECT_EQ(get.m_iAttemptLimit, 3);
  EXPECT_FALSE(get.IsRestorable());
  EXPECT_EQ(Delegate::GetUnansweredCount(), 1);

  // Another login reports nothing again.
  manager->FinishPurchases();
  EXPECT_EQ(purchases.finished.size(), 3u);
}

// Kinds 1 and 2 succeed but are no starter packs, and the pack of kind 3 failed. None of them may
// queue a "get" or raise the count.
TEST_F(StarterPackTest, AFailedPurchaseOrAnotherKindAsksForNothing)
{
  LoggedInWithPack();
  for (const auto& [kind, failed] : std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, true}})
    pack.OnPurchaseCompleted(kind, failed);
  EXPECT_TRUE(PackFields().empty());
  EXPECT_EQ(Delegate::GetUnansweredCount(), 0);
}

TEST_F(StarterPackTest, AValidAnswerGrantsThePackAndConfirmsItsOffer)
{
  LoggedInWithPack();
  // Starts with an open restaurant that has 4 cupcakes and no apparatus, so the amounts and the
  // unlocked kitchen can be told from what was there.
  Restaurant(2).access = 0;
  Restaurant(2).cupcakes = 4;
  for (Ovenfly::SApparatusSave& entry : Restaurant(2).apparatus)
    entry.saveIndex = -1;
  gameServer->loggedIn = true;
  gameServer->rewards[2].apparatusId = 6;
  gameServer->rewards[2].apparatusLevel = 2;
  data->coins = 50;
  data->gems = 7;
  Script("custom", PackAnswer(ValidPack()));

  pack.OnPurchaseCompleted(3, false);
  // The "get" is itself a starter pack command, so waiting for a non-empty queue would stop too
  // early; the wait is for the "consume".
  ASSERT_TRUE(Pump([this] { return !PackFields().empty() && PackFields().front().find("consume") != std::string::npos; }));

  // 50 + 100 coins, 7 + 5 gems and, below, 4 + 3 cupcakes.
  EXPECT_EQ(data->coins, 150u);
  EXPECT_EQ(data->gems, 12u);
  EXPECT_EQ(Restaurant(2).cupcakes, 7);
  EXPECT_EQ(Restaurant(2).apparatus[0].saveIndex, 6) << "the unlock flag unlocks the cupcake kitchen";
  const auto& messages = game->GetResultMessages();
  auto message = std::find_if(messages.begin(), messages.end(), [](const auto& m) { return m.kind == 28; });
  ASSERT_NE(message, messages.end());
  EXPECT_EQ(std::make_tuple(message->coins, message->gems, message->third), std::make_tuple(100, 5, 3));
  EXPECT_TRUE(message->inLevel) << "shown";
  EXPECT_FALSE(message->credit) << "not saved";
  ASSERT_EQ(PackFields(), std::vector<std::string>{"{\"type\":\"consume\",\"id\":\"Starter_Pack_1\"}"});
  // Unlike the "get", this command is restorable, has the limit -1 and has no delegate to hear its
  // result.
  const Ovenfly::Currency::CommandRequest& consume = *QueuedCommands("starter_pack").front();
  EXPECT_TRUE(consume.IsRestorable());
  EXPECT_EQ(consume.m_iAttemptLimit, -1);
  EXPECT_EQ(consume.m_pDelegate, nullptr);
  // The extras are emptied after use, so values of this pack cannot mix with a later answer.
  for (const char* key : {"coins", "gems", "cupcakes", "location", "unlockCupcakes", "offerId"})
    EXPECT_EQ(manager->GetExtra("starter_pack", key), "") << key;
  EXPECT_EQ(Delegate::GetUnansweredCount(), 0);
}

// The cupcakes go to a restaurant the player has: a locked one other than
// the first grants nothing, and neither does any value out of its range.
TEST_F(StarterPackTest, AnInvalidAnswerGrantsNothingAndConfirmsNothing)
{
  StartAccount();
  Restaurant(1).access = 2;
  Restaurant(2).access = 0;
  Restaurant(3).access = 2;
  // Restaurant 9 is marked open, so its refusal below comes from its number and not from a lock.
  Restaurant(9).access = 0;
  struct Case {
    const char* what;
    const char* key;
    const char* value;
    bool granted;
  };
  const Case cases[] = {
      {"restaurant 9", "location", "9", false},       {"restaurant 40", "location", "40", false},
      {"restaurant 0", "location", "0", false},       {"a locked restaurant", "location", "3", false},
      {"a locked first restaurant", "location", "1", true}, {"an open restaurant", "location", "2", true},
      {"no gems", "gems", "0", false},                 {"no coins", "coins", "-5", false},
      {"unreadable cupcakes", "cupcakes", "x3", false}, {"no offer id", "offerId", "", false},
  };
  for (const Case& c : cases) {
    // Removes the "consume" of an earlier granted case, so the count below belongs to this case
    // alone.
    manager->GetRequestQueue().CancelAll(0);
    const uint32_t coins = data->coins;
    // Each case spoils a single value of an otherwise valid pack, so the result can be put down to
    // that value.
    nlohmann::json values = ValidPack();
    values[c.key] = c.value;
    Answered(values);
    EXPECT_EQ(data->coins != coins, c.granted) << c.what;
    EXPECT_EQ(PackFields().size(), c.granted ? 1u : 0u) << c.what;
    EXPECT_EQ(manager->GetExtra("starter_pack", "offerId"), "") << c.what;
  }
}

// The text must match exactly: other spellings of "true" and an empty value leave the cupcakes
// locked.
TEST_F(StarterPackTest, OnlyOneOrTrueUnlocksTheCupcakes)
{
  StartAccount();
  const std::pair<const char*, bool> cases[] = {{"1", true},      {"true", true},  {"TRUE", false},
                                                {"True", false},  {"yes", false},  {"", false}};
  for (const auto& [text, unlock] : cases) {
    manager->SetExtra("starter_pack", "unlockCupcakes", text);
    EXPECT_EQ(Delegate::ReadAnswer(*manager).unlockCupcakes, unlock) << text;
  }
}

// A paid pack whose every "get" failed is asked for again at the next login.
TEST_F(StarterPackTest, APackWhoseGetGaveUpIsAskedForAfterTheNextLogin)
{
  LoggedInWithPack();
  Restaurant(2).access = 0;
  data->coins = 0;
  // One error more than the three attempts, so a surplus attempt would fail as well and not pick
  // up some other answer.
  for (int i = 0; i < 4; ++i)
    Script("custom", Error("timeout"));
  pack.OnPurchaseCompleted(3, false);
  // Three sent requests and none left for the delegate mean that it has given up. The count stays
  // at 1 and nothing is granted.
  ASSERT_TRUE(Pump([this] { return Sent("custom") >= 3 && !manager->HasRequestFor(&pack); }, 1.0f));
  EXPECT_EQ(data->coins, 0u);
  EXPECT_EQ(Delegate::GetUnansweredCount(), 1);

  Script("custom", PackAnswer(ValidPack()));
  Script("login", PassiveSession("session.2"));
  // Dropping the session forces a new login, which takes the second session answer and leads to a
  // new "get". Coins go from 0 to 100 when the pack arrives.
  manager->DropSession();
  ASSERT_TRUE(Pump([this] { return data->coins == 100u && !manager->HasRequestFor(&pack); }));
  EXPECT_EQ(Delegate::GetUnansweredCount(), 0);
  // The answer ended the asking.
  manager->NotifyLogin(currency::kStatusSucceeded);
  EXPECT_FALSE(manager->HasRequestFor(&pack));
}

} // namespace
