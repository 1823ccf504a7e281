/*
 * Follows SAVE and LOGOUT requests through the manager and the scripted server, and checks the
 * chunk lines a SAVE logs. A save sends the regions that differ from the stored ones, and its
 * success makes the current bytes the stored ones. A logout ends the session on success and on an
 * expired answer, while a cancelled one ends it only if it had been sent. The flow tests begin
 * with LoggedIn, because a session must exist before it can be saved or ended.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Currency/Status.h"
#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovSaveRequest.h"
#include "Src/Save/ovSaveData.h"
#include "Tests/Ovenfly/WalletAccountSupport.h"

namespace {

using namespace Ovenfly::Currency;

class WalletSaveRequestTest : public WalletAccountTest {};

TEST(WalletSaveChunkLines, NamesTheChunksTheSaveIdAndTheTotalOnlyWhenThereAreBytes)
{
  EXPECT_TRUE(DescribeChunks({}, 5).empty());
  // A chunk without bytes counts as nothing to send, so it gives no lines, just like an empty map.
  EXPECT_TRUE(DescribeChunks({{"a", ""}}, 5).empty());
  const ChunkMap chunks = {{"a", std::string(10, 'x')}, {"b", std::string(20, 'y')}};
  // The total adds up the contents only, 10 + 20 = 30, and leaves out the names.
  EXPECT_EQ(DescribeChunks(chunks, 5), (std::vector<std::string>{"Chunks [a b]", "Id 5", "Total 30B"}));
}

// A SAVE advances the save id, so the region of the id goes too.
TEST_F(WalletSaveRequestTest, ASaveSendsTheChangedRegionsAndItsAnswerMarksThemStored)
{
  LoggedIn();
  // After this call the current bytes count as stored, so the regions logged below come from the
  // changes that follow it.
  manager->GetCloudHelper().GetDelegate()->OnSessionCleared();
  data->coins += 100;
  manager->SaveIfDue();
  // Read after SaveIfDue, which advances the id; a value read earlier would not match the one in
  // the log.
  const int32_t saveId = manager->GetSaveId();
  ASSERT_TRUE(Pump([this] { return listener.sessionsCleared > 0; }));
  EXPECT_FALSE(manager->IsSaveInFlight());
  EXPECT_TRUE(Logged("\tChunks [int_arrays misc]\n")) << LogText();
  EXPECT_TRUE(Logged("\tId " + std::to_string(saveId) + "\n"));
  EXPECT_TRUE(manager->GetCloudHelper().BuildChangedChunks().empty()) << "the stored bytes are the current ones";
}

TEST_F(WalletSaveRequestTest, ASaveWithNothingChangedLogsNoChunkLines)
{
  LoggedIn();
  manager->GetCloudHelper().GetDelegate()->OnSessionCleared();
  // Queued as it is, without the save id that SaveIfDue advances.
  manager->SetSaveInFlight(true);
  manager->Queue(new SaveRequest(manager.get()));
  ASSERT_TRUE(Pump([this] { return listener.sessionsCleared > 0; }));
  EXPECT_TRUE(Logged("SAVE request"));
  EXPECT_FALSE(Logged("Chunks")) << LogText();
  EXPECT_FALSE(Logged("Id "));
  EXPECT_FALSE(Logged("Total"));
}

TEST_F(WalletSaveRequestTest, AnExpiredSaveLogsInAgainAndIsNotRetried)
{
  LoggedIn();
  Script("save", Error("expired"));
  // LoggedIn has already taken the first login, so the count reaches 2 when the expired save
  // brings on this one.
  Script("login", Session("again"));
  manager->SaveIfDue();
  ASSERT_TRUE(Settle([this] { return manager->GetSessionToken().rfind("again", 0) == 0; },
                     {kRequestLogin, kRequestSave}));
  EXPECT_TRUE(Logged("SAVE failure [expired]")) << LogText();
  EXPECT_EQ(Sent("save"), 1);
  EXPECT_EQ(Sent("login"), 2);
}

TEST_F(WalletSaveRequestTest, ALogoutEndsTheSessionAndTellsTheListeners)
{
  LoggedIn();
  // No periodic SAVE joins the LOGOUT.
  manager->SetSaveTimer(60.0f);
  manager->Logout();
  ASSERT_TRUE(Pump([this] { return listener.logoutsSucceeded > 0; }));
  EXPECT_TRUE(manager->GetSessionToken().empty());
  EXPECT_FALSE(manager->IsLogoutInFlight());
  EXPECT_FALSE(manager->GetRequestQueue().IsWorkerMode());
  EXPECT_EQ(listener.sessionsCleared, 1);
  EXPECT_EQ(Sent("logout"), 1);
}

// Shutdown waits only while a logout is in flight.
TEST_F(WalletSaveRequestTest, AnExpiredLogoutHasEndedTheSession)
{
  LoggedIn();
  manager->SetSaveTimer(60.0f);
  Script("logout", Error("expired"));
  manager->Logout();
  ASSERT_TRUE(Pump([this] { return !listener.logoutsFailed.empty(); }));
  // The listeners hear of a failure, yet the token is emptied and worker mode is off, just as
  // after a successful logout.
  EXPECT_EQ(listener.logoutsFailed, std::vector<int32_t>{currency::kStatusExpired});
  EXPECT_FALSE(manager->IsLogoutInFlight());
  EXPECT_FALSE(manager->GetRequestQueue().IsWorkerMode());
  EXPECT_TRUE(manager->GetSessionToken().empty());
  EXPECT_EQ(Sent("logout"), 1);
}

TEST_F(WalletSaveRequestTest, ACancelledLogoutKeepsTheSessionUnlessItWasSent)
{
  LoggedIn();
  for (bool sent : {false, true}) {
    // Set anew in each round so that there is a token to lose. The recorded failures are cleared
    // as well, since each round expects exactly one.
    manager->SetSession("session.AB");
    listener.logoutsFailed.clear();
    LogoutRequest logout(manager.get());
    // Set by hand, as this request never goes through the queue. Cancelled unsent, it leaves the
    // token in place; cancelled after sending, it empties it. Both report a cancelled logout.
    logout.m_bSent = sent;
    logout.Cancel(4);
    EXPECT_EQ(manager->GetSessionToken().empty(), sent) << sent;
    EXPECT_EQ(listener.logoutsFailed, std::vector<int32_t>{currency::kStatusCanceled}) << sent;
    EXPECT_FALSE(manager->IsLogoutInFlight());
  }
}

} // namespace
