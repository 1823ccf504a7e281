#include <gtest/gtest.h>

#include "RVS/Commands/Buy.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/SessionConnection.h"
#include "RVS/Context/SessionData.h"
#include "RVS/Utils/BackgroundTask.h"
#include "RVS/Utils/RequestSender.h"
#include "Tests/Common/LoopbackPort.h"
#include "Tests/RVS/RvsManagerRig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using SessionState = RVS::Context::SessionI::State;

// Every state the session passes through from now on.
std::vector<SessionState>& SessionStatesFrom(RvsManagerRig& rig, std::vector<SessionState>& states)
{
  rig.Session().stateListeners.Add([&states](SessionState state) { states.push_back(state); });
  return states;
}

// Whole seconds of frames, the last one past the end of a countdown.
void SessionWait(RvsManagerRig& rig, float seconds)
{
  rig.manager->Update(seconds);
  rig.manager->Update(0.0f);
}

TEST(RvsSession, OpenSessionAnswerWithoutSidDisconnectsAndReopensAfterTheDelay)
{
  RvsManagerRig rig;
  rig.SetAnswerer([](const nlohmann::json&) { return std::optional<nlohmann::json>(nlohmann::json::object()); });
  ASSERT_TRUE(rig.manager->Start(&rig.address));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.State() == SessionState::Disconnected; }));
  std::vector<SessionState> states;
  SessionStatesFrom(rig, states);
  rig.SetAnswerer(nullptr);

  SessionWait(rig, 119.5f);
  EXPECT_EQ(rig.State(), SessionState::Disconnected);
  SessionWait(rig, 1.0f);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.State() == SessionState::Connected; }));
  EXPECT_EQ(states, (std::vector<SessionState>{SessionState::Connecting, SessionState::Connected}));
  EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"open-session", "open-session"}));
  // The open-session request names no player; the answer does.
  EXPECT_FALSE(rig.Envelopes()[1]["data"].contains("pid"));
  EXPECT_EQ(rig.Session().GetPlayerId(false), "p-1");
}

TEST(RvsSession, SessionEndWaitsItsTimeTellsTheOwnerAndClearsBeforeReopening)
{
  RvsManagerRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.SetAnswerer([](const nlohmann::json& envelope) -> std::optional<nlohmann::json> {
    if (envelope["cmd"] != "refresh")
      return std::nullopt;
    return nlohmann::json{{"error", {{"code", 1011}, {"domain", "basic"}, {"sessEndsIn", 30000}}}};
  });
  std::vector<SessionState> states;
  SessionStatesFrom(rig, states);
  rig.manager->GetCommand<RVS::Commands::Refresh>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.State(), SessionState::Disconnected);
  EXPECT_EQ(rig.heard.expired, 1);
  rig.SetAnswerer(nullptr);

  SessionWait(rig, 29.5f);
  EXPECT_EQ(states, (std::vector<SessionState>{SessionState::Disconnected}));
  SessionWait(rig, 1.0f);
  ASSERT_TRUE(rig.RunUntil([&] { return rig.State() == SessionState::Connected; }));
  EXPECT_EQ(states, (std::vector<SessionState>{SessionState::Disconnected, SessionState::Clearing,
                                               SessionState::Cleared, SessionState::Connecting,
                                               SessionState::Connected}));
}

TEST(RvsSession, AnotherPlayerIdClearsTheCountersBeforeConnecting)
{
  RvsManagerRig rig;
  std::vector<std::pair<int32_t, std::string>> ids;
  rig.Session().playerIdListeners.Add([&](int32_t relation, std::string id) { ids.emplace_back(relation, id); });
  ASSERT_TRUE(rig.Connect());
  rig.manager->GetCommand<RVS::Commands::Buy>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  RVS::Context::SessionData& data = rig.Session().GetSessionData();
  EXPECT_EQ(data.requestIndex, 2);
  EXPECT_EQ(data.sessionId, "s-1");

  // The same player again: nothing is cleared.
  std::vector<SessionState> states;
  SessionStatesFrom(rig, states);
  ASSERT_TRUE(rig.Session().Reopen(false));
  ASSERT_TRUE(rig.RunUntil([&] { return states.size() == 2 && rig.State() == SessionState::Connected; }));
  EXPECT_EQ(states, (std::vector<SessionState>{SessionState::Connecting, SessionState::Connected}));

  states.clear();
  rig.playerId = "p-2";
  rig.sessionId = "s-2";
  ASSERT_TRUE(rig.Session().Reopen(false));
  ASSERT_TRUE(rig.RunUntil([&] { return states.size() == 3 && rig.State() == SessionState::Connected; }));
  EXPECT_EQ(states,
            (std::vector<SessionState>{SessionState::Connecting, SessionState::Cleared, SessionState::Connected}));
  EXPECT_EQ(data.requestIndex, 0);
  EXPECT_EQ(data.sessionId, "s-2");
  EXPECT_EQ(rig.manager->GetUtils()->GetValue("RVS::SESSION::INDEX"), "0");
  EXPECT_EQ(ids, (std::vector<std::pair<int32_t, std::string>>{{0, "p-1"}, {1, "p-1"}, {2, "p-2"}}));
  EXPECT_EQ(rig.manager->GetUtils()->GetValue("RVS::SESSION::OLD_PID"), "p-2");
}

TEST(RvsSession, ReopenWhileConnectingWaitsForTheNextStateChange)
{
  RvsManagerRig rig;
  ASSERT_TRUE(rig.manager->Start(&rig.address));
  ASSERT_EQ(rig.State(), SessionState::Connecting);
  EXPECT_FALSE(rig.Session().Reopen(false));
  EXPECT_TRUE(rig.Logged("Session::Reopen('Cannot reopen right now.. Connecting')"));
  EXPECT_FALSE(rig.Session().Reopen(false));
  EXPECT_TRUE(rig.Logged("Session::Reopen('Cannot reopen, already pending..')"));
  EXPECT_FALSE(rig.manager->GetCommand<RVS::Commands::Buy>()->Send(true));
  EXPECT_TRUE(rig.Logged("Manager::Send('Cannot send, reopen pending..')"));
  EXPECT_FALSE(rig.Session().Stop());
  EXPECT_TRUE(rig.Logged("Session::Stop('Cannot stop, reopen pending..')"));

  ASSERT_TRUE(rig.RunUntil([&] { return rig.State() == SessionState::Connected; }));
  EXPECT_TRUE(rig.Logged("Session::Reopen('Try reopen again..')"));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.Commands().size() == 2 && rig.State() == SessionState::Connected; }));
  EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"open-session", "open-session"}));
  EXPECT_FALSE(rig.Session().IsReopenPending());
}

TEST(RvsSession, PauseRunsTheBackgroundTaskThenClosesTheSession)
{
  RvsManagerRig rig;
  ASSERT_TRUE(rig.Connect());
  RVS::Context::SessionData& data = rig.Session().GetSessionData();
  rig.manager->Update(2.5006f);
  rig.clockMs += 2000;
  RVS::Utils::BackgroundTask& task = rig.Session().GetBackgroundTask();

  rig.manager->OnPause();
  EXPECT_TRUE(task.IsRunning());
  EXPECT_EQ(task.GetDelay(), 3000u);
  EXPECT_EQ(data.activeTimeMs, 2500);
  EXPECT_NEAR(data.activeSeconds, 0.0006f, 1e-5f);
  EXPECT_EQ(data.pauses, 1);
  EXPECT_EQ(rig.manager->GetUtils()->GetValue("RVS::SESSION::ACTIVE_TIME"), "2500");
  rig.manager->OnResume();
  EXPECT_FALSE(task.IsRunning());

  // 4.5 s after the last answer: the task runs its last 500 ms, then the
  // session is closed before the application sleeps.
  rig.clockMs += 2500;
  rig.manager->OnPause();
  EXPECT_EQ(task.GetDelay(), 500u);
  ASSERT_TRUE(PumpCompanionUntil([&] { return rig.Commands().size() == 2; }));
  EXPECT_EQ(rig.Commands().back(), "close-session");
  EXPECT_FALSE(task.IsRunning());
  rig.manager->OnResume();
}

TEST(RvsSession, AStoppedServerLeavesTheSessionDisconnectedAndRetriedEvery120Seconds)
{
  RefusingPort refusing;
  RvsManagerRig rig;
  rig.address.port = int32_t(refusing.Port());
  std::vector<SessionState> states;
  SessionStatesFrom(rig, states);
  int failures = 0;
  rig.Session().senderListeners.Add([&](RVS::Utils::RequestSender* sender) {
    sender->failureListeners.Add([&](RVS::Utils::ResponseData*, RVS::Context::Error*) { ++failures; });
  });
  ASSERT_TRUE(rig.manager->Start(&rig.address));
  ASSERT_TRUE(rig.RunUntil([&] { return failures == 1 && rig.State() == SessionState::Disconnected; }));

  SessionWait(rig, 119.5f);
  EXPECT_EQ(failures, 1);
  SessionWait(rig, 1.0f);
  ASSERT_TRUE(rig.RunUntil([&] { return failures == 2 && rig.State() == SessionState::Disconnected; }));
  int connecting = 0;
  for (SessionState state : states)
    connecting += state == SessionState::Connecting;
  EXPECT_EQ(connecting, 2);
  EXPECT_EQ(rig.heard.expired, 0);
  EXPECT_TRUE(rig.heard.updates.empty());
  EXPECT_TRUE(rig.http.Requests().empty());
}

TEST(RvsSession, StopClearsStopsAndDropsTheSenderUntilTheNextStart)
{
  RvsManagerRig rig;
  EXPECT_FALSE(rig.Session().Stop());
  EXPECT_TRUE(rig.Logged("Session::Stop('not started')"));
  EXPECT_FALSE(rig.Session().Reopen(false));
  EXPECT_TRUE(rig.Logged("Session::Reopen('session not started')"));
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.Settle());

  std::vector<SessionState> states;
  SessionStatesFrom(rig, states);
  ASSERT_TRUE(rig.Session().Stop());
  rig.manager->Update(0.0f);
  EXPECT_EQ(states, (std::vector<SessionState>{SessionState::Clearing, SessionState::Cleared, SessionState::Stopped}));
  EXPECT_EQ(rig.Session().GetRequestSender(), nullptr);
  EXPECT_EQ(rig.manager->GetUtils()->GetValue("RVS::STATE"), "");
  EXPECT_EQ(rig.Session().GetPlayerId(false), "");
  EXPECT_EQ(rig.Session().GetPlayerId(true), "p-1");

  ASSERT_TRUE(rig.manager->Start(&rig.address));
  ASSERT_TRUE(rig.RunUntil([&] { return rig.State() == SessionState::Connected; }));
  EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"open-session", "open-session"}));
}

} // namespace
