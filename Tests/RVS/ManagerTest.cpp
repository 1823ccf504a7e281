#include <gtest/gtest.h>

#include "RVS/Commands/Buy.h"
#include "Tests/RVS/RvsManagerRig.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using ManagerState = RVS::Context::SessionI::State;

TEST(RvsManager, StartNeedsAServerAndStartsOnce)
{
  RvsManagerRig rig;
  int firstStarts = 0;
  rig.manager->firstStartListeners.Add([&] { ++firstStarts; });

  EXPECT_FALSE(rig.manager->Start(nullptr));
  EXPECT_TRUE(rig.Logged("Manager::Start('null')"));
  EXPECT_EQ(firstStarts, 0);
  EXPECT_FALSE(rig.manager->GetSettings()->loaded);

  EXPECT_TRUE(rig.manager->Start(&rig.address));
  EXPECT_TRUE(rig.Logged("Manager::Start('" + rig.address.GetUrl() + "', '1.2.376.3')"));
  EXPECT_TRUE(rig.manager->GetSettings()->loaded);
  EXPECT_EQ(rig.State(), ManagerState::Connecting);

  EXPECT_FALSE(rig.manager->Start(&rig.address));
  EXPECT_TRUE(rig.Logged("Session::Start('already started')"));
  EXPECT_EQ(firstStarts, 1);
  EXPECT_EQ(rig.State(), ManagerState::Connecting);
}

TEST(RvsManager, CommandsBeforeTheFirstConnectionAreHeldAndSentInOrder)
{
  RvsManagerRig rig;
  rig.manager->GetSettings()->batchLimit = 3;
  auto* buy = rig.manager->GetCommand<RVS::Commands::Buy>();
  ASSERT_NE(buy, nullptr);
  // The last one asks to go out at once: it is held like the others, and as
  // nothing is lost nothing is reported.
  for (int i = 0; i < 7; ++i) {
    const nlohmann::json body = {{"n", i}};
    EXPECT_FALSE(buy->Send(&body, i == 6));
  }
  EXPECT_FALSE(rig.Logged("Session::Send('Cannot send. Not connected')"));
  EXPECT_EQ(rig.manager->HeldBuilderCount(), 2u);
  EXPECT_EQ(rig.manager->HoldingCommandCount(), 1u);

  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.manager->HeldBuilderCount(), 0u);
  EXPECT_EQ(rig.manager->HoldingCommandCount(), 0u);
  EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"open-session", "buy:buy:buy", "buy:buy:buy", "buy"}));
  std::vector<int> order;
  for (const nlohmann::json& envelope : rig.Envelopes())
    for (const nlohmann::json& body : envelope["data"]["ccd"])
      if (body.contains("n"))
        order.push_back(body["n"]);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  // Once connected, what is given while disconnected is not kept.
  rig.Session().SetState(ManagerState::Disconnected);
  EXPECT_FALSE(buy->Send(false));
  EXPECT_FALSE(buy->Send(true));
  EXPECT_TRUE(rig.Logged("Session::Send('Cannot send. Not connected')"));
  EXPECT_EQ(rig.manager->HoldingCommandCount(), 0u);
  rig.Session().SetState(ManagerState::Connected);
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Commands().size(), 4u);
}

TEST(RvsManager, ConnectedSendsGoOutAtTheBatchLimitOrAtOnce)
{
  RvsManagerRig rig;
  rig.manager->GetSettings()->batchLimit = 2;
  ASSERT_TRUE(rig.Connect());
  auto* buy = rig.manager->GetCommand<RVS::Commands::Buy>();
  EXPECT_FALSE(buy->Send(false));
  EXPECT_TRUE(buy->Send(false));
  ASSERT_TRUE(rig.Settle());
  EXPECT_TRUE(buy->Send(true));
  ASSERT_TRUE(rig.Settle());
  EXPECT_EQ(rig.Commands(), (std::vector<std::string>{"open-session", "buy:buy", "buy"}));
}

TEST(RvsManager, PostedTasksRunAfterTheUpdateListenersAndWhilePaused)
{
  RvsManagerRig rig;
  std::vector<std::string> order;
  rig.manager->updateListeners.Add(
    [&](float) {
      order.push_back("update");
      rig.manager->Post([&](RVS::Object*) {
        order.push_back("posted");
        rig.manager->Post([&](RVS::Object*) { order.push_back("posted by a task"); });
      });
    },
    true);
  rig.manager->Update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "posted"}));
  rig.manager->Update(0.5f);
  EXPECT_EQ(order, (std::vector<std::string>{"update", "posted", "posted by a task"}));

  float ticked = 0.0f;
  rig.manager->updateListeners.Add([&](float dt) { ticked += dt; });
  rig.manager->OnPause();
  rig.manager->OnPause();
  EXPECT_TRUE(rig.Logged("Manager::OnPause('Manager::OnResume() not called')"));
  bool ran = false;
  rig.manager->Post([&](RVS::Object*) { ran = true; });
  rig.manager->Update(1.0f);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ticked, 0.0f);
  rig.manager->OnResume();
  rig.manager->Update(1.0f);
  EXPECT_EQ(ticked, 1.0f);
  rig.manager->OnResume();
  EXPECT_TRUE(rig.Logged("Manager::OnResume('Manager::OnPause() not called')"));
}

} // namespace
