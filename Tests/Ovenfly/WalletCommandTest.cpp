/*
 * Follows wallet commands from the text of their bodies, through the manager's queue, to the bytes
 * the loopback server receives. Commands are made by the manager's Send methods or straight from a
 * builder; tests then read the queue, or pump until the server's answers have come back to a
 * delegate. Settings and the stored account have to be written before Start, and commands leave
 * the queue for the server only once a session is set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Src/Currency/ovCommandBuilder.h"
#include "Src/Currency/ovCommandRequest.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovHostPinger.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovLocalSettings.h"
#include "Tests/Ovenfly/WalletManagerSupport.h"

namespace {

using namespace Ovenfly::Currency;

// Notes what a command tells its delegate.
class CommandOutcomeLog : public RequestDelegate {
public:
  void OnSuccess(Request*) override { outcomes.push_back("success"); }
  void OnFailure(Request* request, bool willRetry) override
  {
    // The attempt number goes into the text, so one string such as "give up 2" shows both the
    // decision and when it was taken.
    outcomes.push_back(std::string(willRetry ? "retry " : "give up ") + std::to_string(request->m_iAttempt));
  }
  std::vector<std::string> outcomes;
};

// Sets the session by hand instead of waiting for a login answer, so a test can begin with its
// commands at once.
class WalletCommandTest : public WalletManagerTest {
protected:
  // A logged-in player in passive mode, talking to the loopback server.
  void StartLoggedIn()
  {
    WriteOnlineSettings();
    StoreAccount("player.AAEC");
    Start();
    manager->SetSession("session.AAEC");
  }
  // Every request of a message answered with the error.
  void AnswerEveryRequestWith(const std::string& error)
  {
    // The error is captured by value because the plan outlives this call.
    server.SetPlan([this, error](const SServedMessage& message) {
      std::string bytes;
      for (const std::string& id : message.requestIds) {
        Tools::SWalletResponse answer = server.AnswerTo(id);
        answer.error = error;
        bytes += server.Write(answer);
      }
      return SServerReply{bytes};
    });
  }
  // Gives the body only if exactly one command of the name is queued. Otherwise the text reads
  // like "(2 queued)", so a comparison with a body checks the count as well.
  std::string Fields(const std::string& name)
  {
    const std::vector<const CommandRequest*> commands = QueuedCommands(name);
    return commands.size() == 1 ? commands.front()->m_sFields : "(" + std::to_string(commands.size()) + " queued)";
  }
};

TEST_F(WalletCommandTest, TheBuilderWritesFieldsInOrderAndNothingWithoutThem)
{
  CommandBuilder builder;
  builder.m_sCommandName = "challenge";
  builder.AddString("type", "check").AddInt("location", 3);
  // Build hands over a plain pointer that the caller owns, hence the unique_ptr.
  std::unique_ptr<CommandRequest> built(builder.Build(nullptr));
  EXPECT_EQ(built->m_sFields, "{\"type\":\"check\",\"location\":3}");

  CommandBuilder quoted;
  // The value holds quotes, a backslash and a line break, each of which has to be escaped for the
  // body to stay valid JSON.
  quoted.AddString("say", "a \"b\"\\\n").AddDouble("half", 0.5).AddIntList("locations", {1, 12});
  std::unique_ptr<CommandRequest> escaped(quoted.Build(nullptr));
  EXPECT_EQ(escaped->m_sFields, "{\"say\":\"a \\\"b\\\"\\\\\\n\",\"half\":0.5,\"locations\":[1,12]}");

  // Without fields the body is empty, not "{}", so the serialized command ends right after its
  // semicolon.
  CommandBuilder empty;
  empty.m_sCommandName = "twoWeeks";
  empty.m_iAttemptLimit = 4;
  empty.m_bRestorable = true;
  std::unique_ptr<CommandRequest> bare(empty.Build(nullptr));
  EXPECT_EQ(bare->m_sFields, "");
  EXPECT_EQ(bare->Serialize(), "twoWeeks;");
  EXPECT_EQ(bare->m_iAttemptLimit, 4);
  EXPECT_TRUE(bare->IsRestorable());
}

TEST_F(WalletCommandTest, CommandBodiesLeaveOutWhatTheyDoNotHave)
{
  StartLoggedIn();
  manager->SendCasino("get", -1, nullptr);
  EXPECT_EQ(Fields("casino"), "{\"type\":\"get\"}");
  // The two empty strings and the zero leave no key behind, and the timestamp is filled in
  // although the caller passes none.
  manager->SendPurchaseItem(4, "", "", 0);
  EXPECT_EQ(Fields("purchaseItem"), "{\"location\":4,\"timestamp\":1700000000}");
  // The second call adds nothing while the first still waits: Fields would give "(2 queued)" for a
  // pair. The daily check below behaves alike.
  manager->SendTwoWeeks();
  manager->SendTwoWeeks();
  EXPECT_EQ(Fields("twoWeeks"), "");
  manager->SendDailyCheck();
  manager->SendDailyCheck();
  EXPECT_EQ(Fields("daily"), "{\"type\":\"check\"}");
  // The first 2 gives the type "tournament" and the second the status "completed"; 15 becomes the
  // bonus, and the rest follow in the order of the keys from location to timestamp.
  manager->SendLevelPlayed(2, 2, 15, 3, 7, 120, 9, 1700000123);
  EXPECT_EQ(Fields("levelPlayed"), "{\"location\":3,\"id\":7,\"coins\":120,\"xp\":9,\"timestamp\":1700000123,"
                                   "\"bonus\":15,\"status\":\"completed\",\"type\":\"tournament\"}");
  const CommandRequest* casino = QueuedCommands("casino").front();
  EXPECT_TRUE(casino->m_bReported);
  EXPECT_EQ(casino->m_iAttemptLimit, 2);
  EXPECT_FALSE(casino->IsRestorable());
}

TEST_F(WalletCommandTest, ACompletedLevelQueuesASaveAtTheNextUpdate)
{
  StoreAccount("player.AAEC");
  Start();
  manager->SetSession("session.AAEC");
  // The first update with a session queues a save of its own. The assertion fixes that count at
  // one, so the next one can be put down to the level.
  manager->Update(0.01f);
  ASSERT_EQ(std::count(made.begin(), made.end(), kRequestSave), 1);
  manager->Update(0.01f);
  // Status 1 is not a completed level, so the update after it adds no save; status 2 below does.
  manager->SendLevelPlayed(0, 1, 0, 1, 2, 10, 3, 0);
  manager->Update(0.01f);
  EXPECT_EQ(std::count(made.begin(), made.end(), kRequestSave), 1);
  manager->SendLevelPlayed(0, 2, 0, 1, 2, 10, 3, 0);
  // Still one: sending the command only marks a save as due, and the next update makes it.
  EXPECT_EQ(std::count(made.begin(), made.end(), kRequestSave), 1);
  manager->Update(0.01f);
  EXPECT_EQ(std::count(made.begin(), made.end(), kRequestSave), 2);
}

TEST_F(WalletCommandTest, AnAttemptLimitOfTwoGivesUpOnTheThirdTimeout)
{
  StartLoggedIn();
  AnswerEveryRequestWith("timeout");
  CommandOutcomeLog outcome;
  // Passive mode limits the slot machine to two attempts.
  manager->SendCasino("consume", -1, &outcome);
  ASSERT_TRUE(Pump([&] { return !outcome.outcomes.empty(); }, 1.0f));
  // Attempts count from 0, so the timeouts come at attempts 0, 1 and 2, and the one that reaches
  // the limit of 2 ends the command. The server has then seen it three times, and the delegate has
  // heard only of the end.
  EXPECT_EQ(outcome.outcomes, std::vector<std::string>{"give up 2"});
  EXPECT_EQ(Served("casino"), 3);
  EXPECT_TRUE(QueuedCommands("casino").empty());
}

TEST_F(WalletCommandTest, ExtraValuesAreFiledByKindUnderTheCommand)
{
  StartLoggedIn();
  server.SetPlan([this](const SServedMessage& message) {
    std::string bytes;
    for (const std::string& id : message.requestIds) {
      Tools::SWalletResponse answer = server.AnswerTo(id);
      answer.extra = "{\"s\":\"x\",\"n\":2,\"b\":true,\"z\":null,\"f\":false,\"list\":[4,\"y\"]}";
      bytes += server.Write(answer);
    }
    return SServerReply{bytes};
  });
  CommandOutcomeLog outcome;
  manager->SendChallenge(2, "seen", &outcome);
  ASSERT_TRUE(Pump([&] { return !outcome.outcomes.empty(); }));
  EXPECT_EQ(outcome.outcomes, std::vector<std::string>{"success"});
  // Values are kept as text: the number 2 gains six decimals, true and false become "1" and "0",
  // null becomes empty. Of the list only the last element remains under its key.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"s", "x"}, {"n", "2.000000"}, {"b", "1"}, {"z", ""}, {"f", "0"}, {"list", "y"}, {"missing", ""}};
  for (const auto& [key, value] : expected)
    EXPECT_EQ(manager->GetExtra("challenge", key), value) << key;
  EXPECT_EQ(manager->GetExtra("casino", "s"), "");
  manager->ClearExtra("challenge");
  // Nothing was filed under casino; clearing it has to leave the rest working.
  manager->ClearExtra("casino");
  EXPECT_EQ(manager->GetExtra("challenge", "s"), "");
}

// A restorable command made before the login keeps its place and its
// record, and goes out with the session.
TEST_F(WalletCommandTest, ARestorableCommandWaitsForTheSession)
{
  WriteOnlineSettings();
  StoreAccount("player.AAEC");
  SetWalletFlags(1 | 4);
  Start();
  manager->SendLevelUp(5);
  ASSERT_EQ(QueuedCommands("levelup").size(), 1u);
  // The record holds the command in its serialized form, name, semicolon and fields, behind a
  // prefix.
  EXPECT_EQ(Ovenfly::GetStoredValue("currency0"), "1&levelup;{\"id\":5}");
  // Several cycles go by without a session.
  ASSERT_TRUE(Pump([&] { return server.Messages().size() >= 1; }));
  for (int i = 0; i < 20; ++i)
    manager->Update(0.5f);
  EXPECT_EQ(QueuedCommands("levelup").size(), 1u);
  EXPECT_EQ(Served("levelup"), 0);
  EXPECT_EQ(Ovenfly::GetStoredValue("currency0"), "1&levelup;{\"id\":5}");

  manager->SetSession("session.AAEC");
  // The record is erased once the command has been answered, so both conditions are awaited
  // together.
  ASSERT_TRUE(Pump([&] { return Served("levelup") == 1 && Ovenfly::GetStoredValue("currency0").empty(); }));
}

// Requests due together go out as one batch that carries the session once;
// each request refers to it.
TEST_F(WalletCommandTest, ABatchCarriesTheSessionOnceAndItsRequestsReferToIt)
{
  StartLoggedIn();
  manager->SendLevelUp(5);
  manager->SendTask(2, 3);
  ASSERT_TRUE(Pump([&] { return Served("levelup") == 1; }));
  const auto count = [](const std::string& bytes, const std::string& text) {
    int found = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
      ++found;
    return found;
  };
  // Other messages, such as a login, may have gone out as well; only the one with levelup is
  // examined.
  for (const SServedMessage& message : server.Messages()) {
    if (message.bytes.find("levelup") == std::string::npos)
      continue;
    ASSERT_GE(message.requestIds.size(), 2u);
    EXPECT_NE(message.bytes.find("task"), std::string::npos);
    const size_t batch = message.bytes.find("!batch\n2\n[1\n!token\n");
    ASSERT_NE(batch, std::string::npos) << message.bytes;
    EXPECT_EQ(count(message.bytes, "!token\n"), 1) << message.bytes;
    EXPECT_EQ(count(message.bytes, "session"), 1) << message.bytes;
    // The list of requests opens with their number. Counting "@0" from there on leaves out the
    // part of the batch that carries the session itself.
    const size_t requests = message.bytes.find("+" + std::to_string(message.requestIds.size()) + "\n", batch);
    ASSERT_NE(requests, std::string::npos) << message.bytes;
    EXPECT_EQ(count(message.bytes.substr(requests), "@0\n"), 2) << message.bytes;
  }
}

// The manager's first probe round starts with it, so that an active
// player's first connectivity check waits for a real answer.
TEST_F(WalletCommandTest, TheFirstProbeRoundStartsWithTheManager)
{
  // Stands in for a host that does not answer, so the round cannot finish before the checks below
  // look at it.
  FullBacklogPort hanging;
  const std::string probe = "127.0.0.1:" + std::to_string(hanging.Port());
  // The temporary stream closes at the end of this statement, so the settings are complete on disk
  // before Start reads them.
  std::ofstream(Platform::System::GetDataFolder() + "online.json")
      << "{\"walletAddress\":\"" << server.Address() << "\",\"signingKey\":\"" << kWalletKey
      << "\",\"probeHosts\":[\"" << probe << "\"],\"networkAvailable\":true}";
  Start();
  // No update runs in between, so an unfinished round here must have been begun by Start itself.
  EXPECT_FALSE(Ovenfly::Currency::CHostPinger::AreChecksFinished());
  EXPECT_FALSE(Ovenfly::Currency::CHostPinger::IsReachable());
}

} // namespace

