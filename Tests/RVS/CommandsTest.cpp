/*
 * Checks the JSON bodies that the RVS commands build and what the answers to them do to the
 * client's objects. Body tests fill a command through its setters, the rig's settings or the
 * session and compare GetBody with a literal. Answer tests put the command into a RequestData,
 * build a ResponseBuilder from that request and a made-up answer, and dispatch it; the effect then
 * shows in the session or in a leaderboard record. Commands that read settings or reach other
 * objects need Init with the rig's settings first.
 */
#include <gtest/gtest.h>

#include "RVS/Commands/ClaimReward.h"
#include "RVS/Commands/CloseSession.h"
#include "RVS/Commands/GetFriends.h"
#include "RVS/Commands/GetLeaderboard.h"
#include "RVS/Commands/HandleEvent.h"
#include "RVS/Commands/HandleMessage.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Commands/RegisterLeaderboard.h"
#include "RVS/Commands/ReportLogs.h"
#include "RVS/Commands/SendRewardTo.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Leaderboard.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Modules/LeaderboardI.h"
#include "RVS/Utils/RequestData.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "Tests/RVS/RvsFakes.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace {

// Put into the manager's modules, this lets a registration answer reach leaderboard records by id.
// The map owns the records, and an id it does not hold gives null, which the command has to cope
// with.
struct CommandsBoards : RVS::Modules::BaseModule, RVS::Modules::LeaderboardI {
  CommandsBoards() : BaseModule("Leaderboard") {}
  RVS::Context::Leaderboard* FindLeaderboard(const std::string& id) override
  {
    const auto found = records.find(id);
    return found == records.end() ? nullptr : found->second.get();
  }
  std::map<std::string, std::unique_ptr<RVS::Context::Leaderboard>> records;
};

TEST(RvsCommands, OpenSessionSendsItsOptionalKeysOnlyWhenSet)
{
  RvsClientRig rig;
  RVS::Commands::OpenSession open;
  open.Init(&rig.settings);
  // Cleared so that the expected body is known; did is sent even when empty, unlike the optional
  // keys set further down.
  rig.settings.deviceId.clear();
  EXPECT_EQ(open.GetBody(), (nlohmann::json{{"dplt", 4}, {"did", ""}, {"cv", "1.2.376.3"}}));

  rig.settings.gameBuild = 12;
  rig.settings.deviceModel = "m";
  rig.settings.deviceOs = "os";
  rig.settings.gameLanguage = "en";
  rig.settings.deviceLanguage = "de";
  rig.settings.deviceRegion = "AT";
  rig.settings.facebookId = "fb";
  rig.settings.token = "t";
  // The one optional value that comes from the session; the others are read from the settings.
  rig.session.previousPlayerId = "old";
  EXPECT_EQ(open.GetBody(), (nlohmann::json{{"dplt", 4}, {"did", ""}, {"cv", "1.2.376.3"}, {"gbld", 12},
                                            {"dmod", "m"}, {"dos", "os"}, {"glng", "en"}, {"dlng", "de"},
                                            {"dreg", "AT"}, {"fbid", "fb"}, {"nt", "t"}, {"opid", "old"}}));
}

TEST(RvsCommands, HandleMessageLeavesOutTheNoButtonAndAnEmptyAction)
{
  RVS::Commands::HandleMessage message;
  // Before SetMessage the body carries button -1, so -1 is a value that is sent and does not mean
  // the same as kNoButton.
  EXPECT_EQ(message.GetBody(), (nlohmann::json{{"mid", ""}, {"type", ""}, {"btn", -1}}));
  message.SetMessage("gift", "m-1", RVS::Commands::HandleMessage::kNoButton, "");
  EXPECT_EQ(message.GetBody(), (nlohmann::json{{"mid", "m-1"}, {"type", "gift"}}));
  message.SetMessage("gift", "m-1", 2, "open");
  EXPECT_EQ(message.GetBody(), (nlohmann::json{{"mid", "m-1"}, {"type", "gift"}, {"btn", 2}, {"action", "open"}}));
}

TEST(RvsCommands, ReportLogsEmptiesItsQueueWhileEventsAndRewardsStay)
{
  auto first = std::make_shared<RVS::Context::Blob>();
  auto second = std::make_shared<RVS::Context::Blob>();
  const uint8_t a[] = {'a'}, b[] = {'b'};
  ASSERT_TRUE(first->Update(a, 1));
  ASSERT_TRUE(second->Update(b, 1));
  RVS::Commands::ReportLogs logs;
  logs.AddReport(first);
  logs.AddReport(second);
  // Same name: the later blob's text.
  EXPECT_EQ(logs.GetBody(), (nlohmann::json{{"Offers", second->GetStoredText()}}));
  // The first GetBody used up the queue, so building the body twice for one send would lose the
  // reports.
  EXPECT_EQ(logs.GetBody(), nlohmann::json::object());

  RVS::Commands::HandleEvent events;
  RVS::Commands::ClaimReward rewards;
  events.AddEvent("e1");
  rewards.AddReward({{"r", 1}});
  // The second round would fail if building a body used up the events or rewards, as it does with
  // the log reports.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(events.GetBody(), (nlohmann::json{{"events", {"e1"}}}));
    EXPECT_EQ(rewards.GetBody(), (nlohmann::json{{"rewards", {{{"r", 1}}}}}));
  }
  events.ClearEvents();
  // An emptied event list is still sent, as an empty array; the key is not left out.
  EXPECT_EQ(events.GetBody(), (nlohmann::json{{"events", nlohmann::json::array()}}));
}

TEST(RvsCommands, IdKindsChooseTheIdKeyOfFriendsAndRewards)
{
  // The body key that each command uses for an id kind, null where the kind has none. The two
  // commands differ only at kind 2, which is fb for friends and fbid for rewards.
  struct Case {
    int32_t kind;
    const char* friendsKey;
    const char* rewardKey;
  };
  const Case cases[] = {{0, "pid", "pid"},   {1, nullptr, nullptr}, {2, "fb", "fbid"}, {3, "aid", "aid"},
                        {4, "apid", "apid"}, {5, "gid", "gid"},     {6, "cid", "cid"}, {7, nullptr, nullptr},
                        {-3, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RVS::Commands::GetFriends friends;
    friends.SetIds(c.kind, {"x", "y"});
    nlohmann::json expected = nlohmann::json::object();
    if (c.friendsKey)
      expected[c.friendsKey] = {"x", "y"};
    EXPECT_EQ(friends.GetBody(), expected);
    // Flags do not depend on the id kind: for kind 7 the ids are dropped and the body holds the
    // flags alone.
    friends.SetFlags({"f"}, true);
    expected["flags"] = {"f"};
    EXPECT_EQ(friends.GetBody(), expected);

    RVS::Commands::SendRewardTo gift;
    gift.SetTarget(c.kind, "t");
    // No reward was set, so its key is there with null, whatever the target's kind.
    nlohmann::json reward = {{"reward", nullptr}};
    if (c.rewardKey)
      reward[c.rewardKey] = "t";
    EXPECT_EQ(gift.GetBody(), reward);
  }
}

TEST(RvsCommands, LeaderboardBodiesPersistBetweenSends)
{
  RVS::Commands::GetLeaderboard get;
  // GetBody hands out the command's own body, so a key written through it is still there at the
  // next call.
  get.GetBody()["lid"] = "b-1";
  EXPECT_EQ(get.GetBody(), (nlohmann::json{{"lid", "b-1"}}));
}

TEST(RvsCommands, RegistrationAnswerMarksOnlyAKnownLimitedLeaderboard)
{
  RvsClientRig rig;
  CommandsBoards boards;
  rig.manager.modules = {&boards};
  boards.records["limited"] = std::make_unique<RVS::Context::LimitedLeaderboard>(
    &rig.settings, nlohmann::json::parse(R"({"lid":"limited","name":"L","reg":1})"));
  boards.records["plain"] =
    std::make_unique<RVS::Context::Leaderboard>(&rig.settings, nlohmann::json::parse(R"({"lid":"plain","name":"P"})"));
  RVS::Commands::RegisterLeaderboard registration;
  registration.Init(&rig.settings);
  RVS::Utils::RequestData request;
  request.AddCommand(registration, nullptr);
  const auto* limited = static_cast<RVS::Context::LimitedLeaderboard*>(boards.records["limited"].get());
  // The limited id has to stay last. The check at the top of each round then proves that none of
  // the answers before it marked the record: a plain board, an unknown id, a number, null and no
  // lid at all.
  for (const char* result : {R"({"lid":"plain"})", R"({"lid":"unknown"})", R"({"lid":7})", R"({"lid":null})",
                             R"({"other":1})", R"({"lid":"limited"})"}) {
    SCOPED_TRACE(result);
    EXPECT_FALSE(limited->registered);
    RVS::Utils::ResponseBuilder answer(&rig.settings);
    answer.BuildFromAnswer(request, {{"status", "ok"}, {"data", {{"ccrd", {nlohmann::json::parse(result)}}}}});
    answer.Dispatch();
  }
  EXPECT_TRUE(limited->registered);
}

TEST(RvsCommands, CloseSessionAnswerSuspendsTheSession)
{
  RvsClientRig rig;
  RVS::Commands::CloseSession close;
  close.Init(&rig.settings);
  EXPECT_EQ(close.GetBody(), nlohmann::json::object());
  RVS::Utils::RequestData request;
  request.AddCommand(close, nullptr);
  RVS::Utils::ResponseBuilder answer(&rig.settings);
  // The data is empty, so the suspension follows from the answer itself and not from a value in
  // it.
  answer.BuildFromAnswer(request, {{"status", "ok"}, {"data", nlohmann::json::object()}});
  answer.Dispatch();
  EXPECT_TRUE(rig.session.suspended);
}

TEST(RvsCommands, SendGoesThroughTheManager)
{
  RvsClientRig rig;
  RVS::Commands::HandleEvent events;
  events.Init(&rig.settings);
  const nlohmann::json body = {{"events", {"x"}}};
  // Send gives false here although the manager recorded the call, so the proof of delivery is in
  // rig.manager.sends and not in the result.
  EXPECT_FALSE(events.Send(&body, true));
  EXPECT_FALSE(events.Send(false));
  ASSERT_EQ(rig.manager.sends.size(), 2u);
  EXPECT_EQ(rig.manager.sends[0].body, body);
  EXPECT_TRUE(rig.manager.sends[0].now);
  // Without a body argument the manager gets null, not the body that GetBody would build.
  EXPECT_TRUE(rig.manager.sends[1].body.is_null());
  // Without Init the command has no settings through which to find a manager, and Send answers
  // false.
  RVS::Commands::HandleEvent unbound;
  EXPECT_FALSE(unbound.Send(true));
}

} // namespace
