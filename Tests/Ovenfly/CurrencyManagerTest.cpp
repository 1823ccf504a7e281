/*
 * Drives a currency manager through start, login, migration, logout, saving, new tokens and
 * repeated failures, and checks which requests come out. A test that needs an account or wallet
 * flags stores them before Start(), because the manager acts on them while starting. Queued() and
 * made are separate views of the requests, and several tests count one kind in them to show that
 * repeated calls don't repeat a request.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Currency/Status.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Game/ovRandom.h"
#include "Tests/Ovenfly/WalletManagerSupport.h"

namespace {

using namespace Ovenfly::Currency;

int CountKind(const std::vector<ERequestKind>& kinds, ERequestKind kind)
{
  return int(std::count(kinds.begin(), kinds.end(), kind));
}

class CurrencyManagerTest : public WalletManagerTest {};

TEST_F(CurrencyManagerTest, AFirstStartQueuesOneCreateHoweverOftenASessionIsAsked)
{
  Start();
  manager->EnsureSession();
  manager->EnsureSession();
  manager->EnsureCreate();
  // A start without an account already asks for a create, so the three calls after it find one
  // queued and add nothing.
  EXPECT_EQ(Queued(), std::vector<ERequestKind>{kRequestCreate});
  EXPECT_TRUE(made.empty());
}

TEST_F(CurrencyManagerTest, AnAccountNotSetUpMigratesOnceAndNeverLogsIn)
{
  StoreAccount("player.AAEC");
  // With bit 0 clear the account counts as not set up. The start then asks for a migration instead
  // of a login, and the two calls below must not add a second one.
  SetWalletFlags(0);
  Start();
  manager->EnsureSession();
  manager->EnsureMigrate();
  EXPECT_EQ(made, std::vector<ERequestKind>{kRequestMigrate});
  EXPECT_EQ(CountKind(Queued(), kRequestMigrate), 1);
  EXPECT_EQ(manager->GetPlayerToken(), "player.AAEC");
}

TEST_F(CurrencyManagerTest, LogoutNeedsASessionAndHappensOnce)
{
  StoreAccount("player.AAEC");
  Start();
  // A stored account logs in during Start() itself, but until SetSession() there is no session, so
  // the first Logout() makes no request.
  ASSERT_EQ(made, std::vector<ERequestKind>{kRequestLogin});
  manager->Logout();
  EXPECT_EQ(CountKind(made, kRequestLogout), 0);

  manager->SetSession("session.AAEC");
  manager->Logout();
  manager->Logout();
  EXPECT_EQ(CountKind(made, kRequestLogout), 1);
  EXPECT_TRUE(manager->GetRequestQueue().IsWorkerMode());
}

TEST_F(CurrencyManagerTest, TheSaveIdWrapsToOneAfterTheLargestWord)
{
  StoreAccount("player.AAEC");
  Start();
  manager->SetSession("session.AAEC");
  // Pairs of stored save id and the id after one save. 41 gives 42, and INT_MAX gives 1, so the id
  // neither overflows nor comes back to 0.
  const std::vector<std::pair<int32_t, int32_t>> cases = {{0, 1}, {41, 42}, {INT_MAX - 1, INT_MAX}, {INT_MAX, 1}};
  for (const auto& [before, after] : cases) {
    Wallet().Set(9, before);
    manager->SaveIfDue();
    EXPECT_EQ(manager->GetSaveId(), after) << before;
    // The save's answer is what clears the flag.
    manager->SendLevelPlayed(0, 2, 0, 1, 1, 0, 0, 0);
  }
}

TEST_F(CurrencyManagerTest, TheTokenAreaHoldsFourHundredCharactersAndNoMore)
{
  Start();
  // The byte offset is divided by 4 to give a word index. The word is read before any token is
  // stored, so a token that runs over its area would show as a change in the last comparison.
  const int32_t after = *data->Word(274112 / 4);
  for (size_t length : {size_t(1), size_t(399), size_t(400), size_t(401)}) {
    std::string token(length, 'a');
    // The letters cycle so that a cut in the wrong place shows: of 401 characters the 400th is 'j'
    // and the dropped one is 'k'.
    for (size_t i = 0; i < length; ++i)
      token[i] = char('a' + i % 26);
    manager->OnPlayerCreated(token);
    EXPECT_EQ(manager->ReadStoredToken(), token.substr(0, 400)) << length;
  }
  EXPECT_EQ(*data->Word(274112 / 4), after);
  // A new player's account is not yet set up on the server.
  EXPECT_EQ(manager->GetWalletFlags() & 1, 0);
  // Four players were created in the loop, yet one migration is made in all.
  EXPECT_EQ(CountKind(made, kRequestMigrate), 1);
}

// While the start gate holds, each failed cycle counts and backs off
// further, drawn from the seeded source.
TEST_F(CurrencyManagerTest, StartingFailuresAreReportedOnTheThirdCycleOrAtOnceForIntegrity)
{
  struct Case {
    const char* error;
    std::vector<size_t> reportsAfterCycle;
  };
  // The counts are running totals within a case: a timeout is first reported on the third failure,
  // an integrity error on each one.
  const std::vector<Case> cases = {{"timeout", {0, 0, 1, 2}}, {"integrity", {1, 2, 3, 4}}};
  std::vector<float> firstDelays;
  for (const Case& c : cases) {
    // Both cases start from the same seed, which is what lets their delays be compared for
    // equality below.
    Ovenfly::SeedRandom(11);
    reported.clear();
    WriteOnlineSettings();
    // Active mode keeps the gate until the first connectivity check.
    SetWalletFlags(4);
    // Answers each request id in a message with the error of the current case, so no cycle can
    // succeed.
    server.SetPlan([this, &c](const SServedMessage& message) {
      std::string bytes;
      for (const std::string& id : message.requestIds) {
        Tools::SWalletResponse answer = server.AnswerTo(id);
        answer.error = c.error;
        bytes += server.Write(answer);
      }
      return SServerReply{bytes};
    });
    Start();
    std::vector<float> delays;
    for (size_t cycle = 0; cycle < c.reportsAfterCycle.size(); ++cycle) {
      const int32_t failures = manager->GetFailureCount();
      // One pass of the loop is one failed cycle: pumping stops as soon as the failure count
      // rises, and the timer then holds the new delay.
      ASSERT_TRUE(Pump([&] { return manager->GetFailureCount() > failures; })) << c.error << " cycle " << cycle;
      delays.push_back(manager->GetRequestQueue().GetTimer());
      EXPECT_EQ(reported.size(), c.reportsAfterCycle[cycle]) << c.error << " cycle " << cycle;
    }
    for (size_t i = 0; i < delays.size(); ++i) {
      // The range doubles each cycle: 1 to 2 for the first, 2 to 4 for the second, 8 to 16 for the
      // fourth.
      EXPECT_GE(delays[i], float(1 << i)) << c.error << " cycle " << i;
      EXPECT_LE(delays[i], float(2 << i)) << c.error << " cycle " << i;
    }
    if (firstDelays.empty())
      firstDelays = delays;
    else
      EXPECT_EQ(delays, firstDelays) << "the same seed draws the same delays";
    const int32_t expected = currency::StatusFromError(c.error);
    for (int32_t status : reported)
      EXPECT_EQ(status, expected);
    // The next case starts without this manager's failure count and without its requests in made.
    manager.reset();
    made.clear();
  }
}

} // namespace
