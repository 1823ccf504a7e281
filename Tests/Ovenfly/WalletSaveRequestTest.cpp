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
  EXPECT_TRUE(DescribeChunks({{"a", ""}}, 5).empty());
  const ChunkMap chunks = {{"a", std::string(10, 'x')}, {"b", std::string(20, 'y')}};
  EXPECT_EQ(DescribeChunks(chunks, 5), (std::vector<std::string>{"Chunks [a b]", "Id 5", "Total 30B"}));
}

TEST_F(WalletSaveRequestTest, DISABLED_ASaveSendsTheChangedRegionAndItsAnswerMarksItStored)
{
  LoggedIn();
  manager->GetCloudHelper().GetDelegate()->OnSessionCleared();
  data->coins += 100;
  manager->SaveIfDue();
  const int32_t saveId = manager->GetSaveId();
  ASSERT_TRUE(Pump([this] { return listener.sessionsCleared > 0; }));
  EXPECT_FALSE(manager->IsSaveInFlight());
  EXPECT_TRUE(Logged("\tChunks [misc]\n")) << LogText();
  EXPECT_TRUE(Logged("\tId " + std::to_string(saveId) + "\n"));
  EXPECT_TRUE(manager->GetCloudHelper().BuildChangedChunks().empty()) << "the stored bytes are the current ones";
}

TEST_F(WalletSaveRequestTest, DISABLED_ASaveWithNothingChangedLogsNoChunkLines)
{
  LoggedIn();
  manager->GetCloudHelper().GetDelegate()->OnSessionCleared();
  manager->SaveIfDue();
  ASSERT_TRUE(Pump([this] { return listener.sessionsCleared > 0; }));
  EXPECT_TRUE(Logged("SAVE request"));
  EXPECT_FALSE(Logged("Chunks"));
  EXPECT_FALSE(Logged("Total"));
}

TEST_F(WalletSaveRequestTest, DISABLED_AnExpiredSaveLogsInAgainAndIsNotRetried)
{
  LoggedIn();
  Script(Error("expired"));
  Script(Session("again"));
  manager->SaveIfDue();
  ASSERT_TRUE(Pump([this] { return manager->GetSessionToken().rfind("again", 0) == 0; }));
  // A few more cycles would have carried a retried SAVE.
  Pump([] { return false; }, 0.5f);
  EXPECT_EQ(Served("save"), 1);
  EXPECT_EQ(Served("login"), 2);
}

TEST_F(WalletSaveRequestTest, DISABLED_ALogoutEndsTheSessionAndTellsTheListeners)
{
  LoggedIn();
  manager->Logout();
  ASSERT_TRUE(Pump([this] { return listener.logoutsSucceeded > 0; }));
  EXPECT_TRUE(manager->GetSessionToken().empty());
  EXPECT_FALSE(manager->IsLogoutInFlight());
  EXPECT_FALSE(manager->GetRequestQueue().IsWorkerMode());
  EXPECT_EQ(listener.sessionsCleared, 1);
}

TEST_F(WalletSaveRequestTest, ACancelledLogoutKeepsTheSessionUnlessItWasSent)
{
  LoggedIn();
  for (bool sent : {false, true}) {
    manager->SetSession("session.AB");
    listener.logoutsFailed.clear();
    LogoutRequest logout(manager.get());
    logout.m_bSent = sent;
    logout.Cancel(4);
    EXPECT_EQ(manager->GetSessionToken().empty(), sent) << sent;
    EXPECT_EQ(listener.logoutsFailed, std::vector<int32_t>{currency::kStatusCanceled}) << sent;
    EXPECT_FALSE(manager->IsLogoutInFlight());
  }
}

} // namespace
