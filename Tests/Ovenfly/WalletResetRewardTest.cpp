/*
 * Drives reset, reward and log requests against a wallet manager and checks what each outcome does
 * to the session, the queue and the listeners. Most tests script the server's answers, start or
 * log in the account, then pump the manager until a condition holds. Others call OnFailure or
 * CancelAll directly and look at the queue right after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Currency/Status.h"
#include "Src/Currency/ovLogRequest.h"
#include "Src/Currency/ovRequestQueue.h"
#include "Src/Currency/ovResetRequest.h"
#include "Src/Currency/ovRewardRequest.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

using namespace Ovenfly::Currency;

class WalletResetRewardTest : public WalletAccountTest {};

TEST_F(WalletResetRewardTest, AnExpiredResetLogsInAgainAndIsNotSentAgain)
{
  LoggedIn();
  Script("reset", Error("expired"));
  // Scripted after LoggedIn has had its own login, so this answer goes to the second one, which
  // the expired reset brings on.
  Script("login", Session("again"));
  manager->ResetProgress();
  // Searching backwards from position 0 is a starts-with test, so the token may hold more than the
  // scripted name.
  ASSERT_TRUE(Settle([this] { return manager->GetSessionToken().rfind("again", 0) == 0; },
                     {kRequestLogin, kRequestReset}));
  EXPECT_TRUE(Logged("RESET failure [expired]")) << LogText();
  EXPECT_EQ(Sent("reset"), 1);
  EXPECT_EQ(Sent("login"), 2);
  EXPECT_EQ(listener.resets, 0);
}

TEST_F(WalletResetRewardTest, ASucceededResetSetsTheAccountUpAndTellsTheListeners)
{
  LoggedIn();
  manager->ResetProgress();
  // Cleared once the reset is under way, so the bit found set at the end comes from handling its
  // success and not from the login.
  manager->SetSetupFlag(false);
  ASSERT_TRUE(Pump([this] { return listener.resets > 0; }));
  EXPECT_EQ(manager->GetWalletFlags() & 1, 1);
  EXPECT_FALSE(manager->IsSaveInFlight());
}

class WalletRewardCount : public WalletAccountTest, public ::testing::WithParamInterface<int> {};

// Active mode before the first connectivity check asks for the rewards.
TEST_P(WalletRewardCount, TheAnswerLogsItsPendingRewardsWhenThereAreAny)
{
  const int pending = GetParam();
  StoreAccount("player.AAEC");
  SetWalletFlags(1 | 4);
  Script("login", Session("session"));
  Script("reward", [pending](Tools::SWalletResponse& answer) { answer.pendingRewards = pending; });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return Logged("REWARD success"); }));
  // Comparing with a condition covers both parameters: 3 must give the line, and 0 must give no
  // pending text at all.
  EXPECT_EQ(Logged("\t3 pending\n"), pending == 3);
  EXPECT_EQ(Logged("pending"), pending > 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, WalletRewardCount, ::testing::Values(0, 3));

TEST_F(WalletResetRewardTest, InvalidEndsResetAndRewardInPassiveModeOnly)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  StartAccount();
  // Starting the account may queue requests of its own. They must go first, as the passive round
  // expects an empty queue.
  manager->GetRequestQueue().CancelAll(0);
  for (bool active : {false, true}) {
    manager->SetActiveMode(active);
    RewardRequest reward(manager.get());
    // The failure is handed straight to a request that was never queued. In passive mode the queue
    // stays empty; in active mode the two failures together leave 2 requests in it.
    reward.OnFailure(currency::kStatusInvalid);
    ResetRequest reset(manager.get());
    reset.OnFailure(currency::kStatusInvalid);
    EXPECT_EQ(Queued().size(), active ? 2u : 0u) << active;
    manager->GetRequestQueue().CancelAll(2);
  }
}

TEST_F(WalletResetRewardTest, ACancelledLogIsQueuedAgainWithItsStoredRecord)
{
  StoreAccount("player.AAEC");
  SetWalletFlags(1);
  StartAccount();
  RequestQueue& queue = manager->GetRequestQueue();
  queue.CancelAll(0);
  queue.Add(new LogRequest(manager.get(), "line"));
  // Copied before the cancel, since the request itself may not outlive it. An index of zero or
  // more means the log has a stored record.
  const int32_t stored = queue.GetPending().front()->m_iStorageIndex;
  ASSERT_GE(stored, 0);
  // Reason 4 leaves the log queued, now with an attempt count of 1. It keeps its index, so the
  // retry goes on with the same record instead of adding a second.
  queue.CancelAll(4);
  ASSERT_EQ(queue.GetPending().size(), 1u);
  const auto& again = static_cast<const LogRequest&>(*queue.GetPending().front());
  EXPECT_EQ(again.m_sText, "line");
  EXPECT_EQ(again.m_iStorageIndex, stored);
  EXPECT_EQ(again.m_iAttempt, 1);
}

class WalletPendingLog : public WalletAccountTest, public ::testing::WithParamInterface<bool> {};

// The server turns player logs on in its login answer; the collected text
// then goes up as one LOG however often it is asked for.
TEST_P(WalletPendingLog, TheCollectedLogGoesUpOnlyWhileThePlayerLogsAreOn)
{
  const bool enabled = GetParam();
  StoreAccount("player.AAEC");
  SetWalletFlags(1 | 4);
  Script([enabled](Tools::SWalletResponse& answer) {
    answer.sessionToken = Tools::SWalletToken{"session", "AB"};
    if (enabled)
      answer.flags = std::vector<std::string>{"enable-player-logs"};
  });
  StartAccount();
  ASSERT_TRUE(Pump([this] { return !manager->GetSessionToken().empty(); }));
  EXPECT_EQ(manager->ArePlayerLogsEnabled(), enabled);
  manager->SendPendingLog();
  // The second call must add nothing while the first LOG is still waiting, so the count is 1 and
  // not 2. No Pump may come between the calls, or the first LOG could already be gone from the
  // queue.
  manager->SendPendingLog();
  const std::vector<ERequestKind> queued = Queued();
  EXPECT_EQ(std::count(queued.begin(), queued.end(), kRequestLog), enabled ? 1 : 0);
  // With the logs off nothing was queued, so waiting for a LOG success could only fail.
  if (!enabled)
    return;
  ASSERT_TRUE(Pump([this] { return Logged("LOG success"); }));
  EXPECT_TRUE(Logged("\tTotal : "));
}

INSTANTIATE_TEST_SUITE_P(Modes, WalletPendingLog, ::testing::Bool());

} // namespace
