/*
 * Brings a request into flight through the sender, then checks what text the state saver keeps
 * under RVS::STATE and what a new sender makes of it. A restart is played by resetting the sender
 * and starting another on the same rig, whose stored values live on. The steps depend on their
 * order: start the sender, choose a stall or an answer, enqueue, then let a manager update send.
 * The clock tests at the end treat stored time stamps in the same way, and show when a
 * connectivity report is applied.
 */
#include <gtest/gtest.h>

#include "Platform/System/Connectivity.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Commands/CloseSession.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/Blob.h"
#include "RVS/Utils/Base64.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/StateSaver.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/RVS/RvsSenderRig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace {

constexpr uint64_t kSaverHourMs = 3600000;

class RvsStateSaver : public ::testing::Test {
protected:
  RvsStateSaver()
  {
    net.rig->manager.commands = {&open, &refresh, &close, &buy};
    for (RVS::Commands::BaseCommand* command : net.rig->manager.commands)
      command->Init(&net.rig->settings);
  }

  // The stored request, decoded; null for the empty text.
  nlohmann::json SavedState() const
  {
    // The empty check has to come first, since parsing an empty text as JSON throws.
    const std::string text = net.rig->utils->GetValue("RVS::STATE");
    return text.empty() ? nlohmann::json() : nlohmann::json::parse(RVS::Utils::Base64Decode(text));
  }

  RvsSenderRig net;
  RVS::Commands::OpenSession open;
  RVS::Commands::Refresh refresh;
  RVS::Commands::CloseSession close;
  RVS::Commands::Buy buy;
};

TEST_F(RvsStateSaver, SavesTheRequestInFlightWithoutTheSessionCommands)
{
  RVS::Context::Blob blob;
  // A null expectation means that nothing is stored. In the third case it also shows that the text
  // saved by the second is gone, because all cases share one rig.
  struct Case {
    const char* name;
    bool withOpen;
    bool withBuy;
    bool withBlob;
    const char* playerId;
    nlohmann::json expected;
  };
  const Case cases[] = {
    {"only excluded", true, false, false, "p-1", nullptr},
    {"blob alone", false, false, true, "p-1",
     {{"cmd", "refresh"}, {"pid", "p-1"}, {"ccd", {nlohmann::json::object()}}, {"blobs", {{"Offers", "null"}}}}},
    {"no player id", false, true, false, "", nullptr},
    {"buy beside open", true, true, false, "p-1",
     {{"cmd", "buy"}, {"pid", "p-1"}, {"ccd", {{{"code", 0}}}}, {"blobs", nlohmann::json::object()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net.rig->session.playerId = c.playerId;
    net.StartSender();
    // Without an answer the request stays the current one, which is the state Save is asked about.
    net.Stall();
    auto builder = net.Builder();
    if (c.withOpen)
      builder->GetData().AddCommand(open, nullptr);
    if (c.withBuy)
      builder->GetData().AddCommand(buy, nullptr);
    if (c.withBlob)
      builder->SetBlob(blob);
    net.sender->Enqueue(std::move(builder));
    // Enqueue only queues; this update puts the request in flight.
    net.rig->manager.Update(0.0f);
    ASSERT_TRUE(net.sender->HasCurrentRequest());
    net.sender->GetStateSaver().Save();
    EXPECT_EQ(SavedState(), c.expected);
    net.sender.reset();
  }
}

TEST_F(RvsStateSaver, RestartSendsTheSavedRequestAgainAndCallsBackWhenItEnded)
{
  // The session id differs before and after the restart, so the resent request shows which one it
  // carries.
  net.rig->session.data.sessionId = "s-4";
  net.StartSender();
  net.Stall();
  auto builder = net.Builder();
  const nlohmann::json body = {{"code", 17}};
  builder->GetData().AddCommand(buy, &body);
  net.sender->Enqueue(std::move(builder));
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  // Killed with the request in flight.
  net.sender.reset();

  // With the player id cleared and the session now "s-5", the "player-1" and "s-4" expected below
  // can come only from the saved text. No Save was called, so sending or ending the sender has to
  // have stored it.
  net.rig->session.playerId.clear();
  net.rig->session.data.sessionId = "s-5";
  net.rig->session.state = RvsFakeSession::Restoring;
  net.StartSender();
  net.Answer(R"({"status":"ok","data":{}})");
  int restored = 0;
  net.sender->GetStateSaver().Restore([&] { ++restored; });
  EXPECT_EQ(restored, 0);
  ASSERT_TRUE(net.SendAndSettle());
  // Posted, and no answer for the session while restoring.
  EXPECT_EQ(restored, 0);
  EXPECT_TRUE(net.rig->session.finished.empty());
  // The callback waits as a posted task, and this update runs it.
  net.rig->manager.Update(0.0f);
  EXPECT_EQ(restored, 1);

  const auto envelopes = net.Envelopes();
  // Entry 0 is the stalled request from before the restart, entry 1 the one sent again.
  ASSERT_EQ(envelopes.size(), 2u);
  EXPECT_EQ(envelopes[1]["cmd"], "buy");
  EXPECT_EQ(envelopes[1]["data"]["pid"], "player-1");
  EXPECT_EQ(envelopes[1]["data"]["ccd"], nlohmann::json::array({body}));
  EXPECT_EQ(envelopes[1]["data"]["sess"], (nlohmann::json{{"sid", "s-4"}}));
  EXPECT_FALSE(envelopes[1]["data"].contains("blobs"));
}

TEST_F(RvsStateSaver, UnreadableSavedStateCallsBackAtOnce)
{
  for (const char* stored : {"", "!!!!", "bnVsbA==", "eyJjbWQiOg=="}) {
    SCOPED_TRACE(stored);
    // The text is stored before the sender starts. None of the four gives a request, so Restore
    // calls back before it returns, with no manager update.
    net.rig->utils->SetValue("RVS::STATE", stored);
    net.StartSender();
    int restored = 0;
    net.sender->GetStateSaver().Restore([&] { ++restored; });
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(net.sender->HasQueued());
  }
}

TEST(RvsServerClock, StoredStampsAreDroppedOnlyWhenTheClockWentBackAndTimeIsAnHourOff)
{
  struct Case {
    const char* name;
    uint64_t clock;
    uint64_t localStamp;
    uint64_t serverStamp;
    bool kept;
  };
  const uint64_t hour = kSaverHourMs;
  const Case cases[] = {
    {"clock behind, hours off", 10 * hour, 20 * hour, 5 * hour, false},
    {"clock ahead, hours off", 30 * hour, 20 * hour, 5 * hour, true},
    {"clock behind, close", 20 * hour - 1000, 20 * hour, 20 * hour, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The source counts microseconds while the cases hold milliseconds, hence the factor of 1000.
    Platform::System::SetWallClockSource([&] { return int64_t(c.clock) * 1000; });
    RvsClientRig rig;
    rig.utils->SetValue("RVS::MANAGER::STAMP", std::to_string(c.serverStamp));
    rig.utils->SetValue("RVS::SESSION::LOCAL_STAMP", std::to_string(c.localStamp));
    // A second Utils stands for the next run and finds the stamps that rig.utils has just stored.
    RVS::Utils::Utils restarted;
    const RVS::Utils::UtilsHelper& helper = restarted.GetHelper();
    // The sum may pass below zero on the way, as unsigned values wrap: in the third case the
    // difference is -1000, and adding 20 hours gives 20 hours less a second. The second case gives
    // 30 - 20 + 5 = 15 hours. Dropped stamps give 0.
    EXPECT_EQ(helper.GetServerTime(), c.kept ? c.clock - c.localStamp + c.serverStamp : 0u);
    EXPECT_EQ(helper.GetTime(false), c.kept ? helper.GetServerTime() : c.clock);
    EXPECT_EQ(helper.GetTime(true), c.clock);
  }
  Platform::System::SetWallClockSource(nullptr);
}

TEST(RvsServerClock, AfterTheFirstStartPauseAndResumeReadTheNetworkState)
{
  RvsSenderRig net;
  RvsFakeManager& manager = net.rig->manager;
  net.rig->utils->GetHelper().OnFirstStart();
  // Posted tasks are left waiting below, so that only the lists apply the state.
  manager.Update();
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  // The companion's report has come when it posted its task.
  ASSERT_TRUE(PumpCompanionUntil([&] { return manager.PendingTasks() > 0; }));
  EXPECT_TRUE(net.rig->utils->GetHelper().IsOnline());
  manager.pauseListeners.Notify();
  EXPECT_FALSE(net.rig->utils->GetHelper().IsOnline());
  Platform::System::FixInternetConnectionProfile(
    Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
  // The first task was never run, so the second report makes two.
  ASSERT_TRUE(PumpCompanionUntil([&] { return manager.PendingTasks() > 1; }));
  EXPECT_FALSE(net.rig->utils->GetHelper().IsOnline());
  manager.resumeListeners.Notify();
  EXPECT_TRUE(net.rig->utils->GetHelper().IsOnline());
}

} // namespace
