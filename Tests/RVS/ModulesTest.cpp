#include <gtest/gtest.h>

#include "Platform/System/Log.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/DLC.h"
#include "RVS/Context/Subscription.h"
#include "RVS/Context/Warning.h"
#include "RVS/Modules/DLC.h"
#include "RVS/Modules/Event.h"
#include "RVS/Modules/Leaderboard.h"
#include "RVS/Modules/Message.h"
#include "RVS/Modules/Reward.h"
#include "RVS/Modules/UpdateData.h"
#include "RVS/Modules/Warning.h"
#include "RVS/Utils/ResponseData.h"
#include "Tests/Common/LogLines.h"
#include "Tests/RVS/RvsManagerRig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

// One successful answer with that data, as the dispatch hands it over.
void ModulesAnswer(RVS::Modules::BaseModule& module, const nlohmann::json& data)
{
  RVS::Utils::ResponseData answer;
  answer.ok = true;
  answer.data = data;
  if (data.contains("ccrd"))
    answer.commandResults = data["ccrd"];
  module.OnResponse(answer);
}

// "added a", "updated a", "removed a" as the factory tells them.
template <typename Record, typename IdOf>
void ModulesListen(RVS::Utils::Factory<Record>& factory, std::vector<std::string>& heard, IdOf idOf)
{
  factory.addedListeners.Add([&heard, idOf](Record* record, bool) { heard.push_back("added " + idOf(*record)); });
  factory.updatedListeners.Add([&heard, idOf](Record* record, bool) { heard.push_back("updated " + idOf(*record)); });
  factory.removedListeners.Add([&heard, idOf](Record* record, bool) { heard.push_back("removed " + idOf(*record)); });
}

std::vector<std::string> ModulesIds(const auto& factory)
{
  std::vector<std::string> ids;
  for (const auto& [id, record] : factory.GetRecords())
    ids.push_back(id);
  return ids;
}

TEST(RvsModules, ManagerKeepsTheEightModulesInOrder)
{
  RvsManagerRig rig;
  std::vector<std::string> names;
  for (RVS::Modules::BaseModule* module : rig.manager->GetModuleList())
    names.push_back(module->name);
  EXPECT_EQ(names, (std::vector<std::string>{"UpdateData", "DLC", "Event", "Leaderboard", "Message", "Offer", "Reward",
                                             "Warning"}));
  EXPECT_EQ(rig.manager->GetCommandList().size(), 14u);
}

TEST(RvsModules, EventsAreUpdatedAddedAndRemovedById)
{
  RvsManagerRig rig;
  auto& events = *rig.manager->GetModule<RVS::Modules::Event>();
  std::vector<std::string> heard;
  ModulesListen(events.GetFactory(), heard, [](const RVS::Context::Event& event) { return event.eventId; });
  ModulesAnswer(events, {{"events", {{{"eid", "a"}, {"code", 1}}, {{"eid", "c"}, {"code", 2}}}}});
  heard.clear();
  ModulesAnswer(events, {{"events",
                          {{{"eid", "a"}, {"code", 3}}, {{"eid", "b"}, {"code", 4}, {"action", 1}, {"value", 5}}}}});
  EXPECT_EQ(heard, (std::vector<std::string>{"updated a", "added b", "removed c"}));
  EXPECT_EQ(events.GetFactory().Find("a")->code, 3);
  EXPECT_NE(dynamic_cast<RVS::Context::ComplexEvent*>(events.GetFactory().Find("b")), nullptr);
}

TEST(RvsModules, MessagesGoWhenTheAnswerHasNoneOrAnEmptyList)
{
  const nlohmann::json two = {{"messages", {{{"mid", "m1"}, {"title", "t"}, {"body", "b"}},
                                            {{"mid", "m2"}, {"title", "t"}, {"body", "b"}}}}};
  const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json empty = {{"messages", nlohmann::json::array()}};
  for (const nlohmann::json& answer : {none, empty}) {
    SCOPED_TRACE(answer.dump());
    RvsManagerRig rig;
    auto& messages = *rig.manager->GetModule<RVS::Modules::Message>();
    ModulesAnswer(messages, two);
    ASSERT_EQ(messages.GetFactory().GetRecords().size(), 2u);
    std::vector<std::string> heard;
    ModulesListen(messages.GetFactory(), heard, [](const RVS::Context::Message& message) { return message.messageId; });
    ModulesAnswer(messages, answer);
    EXPECT_EQ(heard, (std::vector<std::string>{"removed m1", "removed m2"}));
    EXPECT_TRUE(messages.GetFactory().GetRecords().empty());
  }
}

TEST(RvsModules, ADailyRewardIsTheOneWithCodeOne)
{
  RvsManagerRig rig;
  auto& rewards = *rig.manager->GetModule<RVS::Modules::Reward>();
  ModulesAnswer(rewards, {{"rewards", {{{"rid", "r1"}, {"code", 1}, {"tot", 7}}, {{"rid", "r2"}, {"code", 2}}}}});
  auto* daily = dynamic_cast<RVS::Context::DailyReward*>(rewards.GetFactory().Find("r1"));
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->total, 7);
  EXPECT_EQ(dynamic_cast<RVS::Context::DailyReward*>(rewards.GetFactory().Find("r2")), nullptr);
}

// A code is read as the record reads its numbers: true and 1.9 are 1, a
// daily reward; 2.5 is the plain reward 2.
TEST(RvsModules, ARewardsCodeSentAsABooleanOrAFractionIsReadAsTheRecordReadsIt)
{
  RvsManagerRig rig;
  auto& rewards = *rig.manager->GetModule<RVS::Modules::Reward>();
  ModulesAnswer(rewards, {{"rewards",
                           {{{"rid", "yes"}, {"code", true}, {"tot", 3}},
                            {{"rid", "fraction"}, {"code", 1.9}},
                            {{"rid", "plain"}, {"code", 2.5}}}}});
  EXPECT_EQ(ModulesIds(rewards.GetFactory()), (std::vector<std::string>{"fraction", "plain", "yes"}));
  for (const char* id : {"yes", "fraction"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(dynamic_cast<RVS::Context::DailyReward*>(rewards.GetFactory().Find(id)), nullptr);
  }
  const RVS::Context::Reward* plain = rewards.GetFactory().Find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<const RVS::Context::DailyReward*>(plain), nullptr);
  EXPECT_EQ(plain->code, 2);
}

TEST(RvsModules, LeaderboardContentIdKeepsTheRecordsAndGoesWithTheNextRequest)
{
  RvsManagerRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.SetAnswerer([](const nlohmann::json& envelope) -> std::optional<nlohmann::json> {
    if (envelope["cmd"] == "buy")
      return nlohmann::json{{"lcid", "L1"}, {"lboards", {{{"lid", "b1"}, {"name", "Week"}}}}};
    if (envelope["cmd"] == "refresh")
      return nlohmann::json{{"lcid", "L2"}};
    return std::nullopt;
  });
  auto& boards = *rig.manager->GetModule<RVS::Modules::Leaderboard>();
  rig.manager->GetCommand<RVS::Commands::Buy>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  ASSERT_NE(boards.FindLeaderboard("b1"), nullptr);
  rig.manager->GetCommand<RVS::Commands::Refresh>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  EXPECT_NE(boards.FindLeaderboard("b1"), nullptr);
  EXPECT_EQ(boards.contentId, "L2");
  RVS::Utils::Utils& utils = *rig.manager->GetUtils();
  EXPECT_EQ(utils.GetValue("RVS::LEADERBOARDS::CONTENT"), "L2");
  EXPECT_EQ(nlohmann::json::parse(utils.GetValue("RVS::LEADERBOARDS::DATA"))[0]["lid"], "b1");
  rig.manager->GetCommand<RVS::Commands::Buy>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  const auto envelopes = rig.Envelopes();
  EXPECT_FALSE(envelopes[1]["data"].contains("lcid"));
  EXPECT_EQ(envelopes.back()["data"]["lcid"], "L2");
}

TEST(RvsModules, StoredLeaderboardsComeBackRestoredAtTheFirstStart)
{
  RvsManagerRig rig;
  rig.manager->GetUtils()->SetValue("RVS::LEADERBOARDS::CONTENT", "L1");
  rig.manager->GetUtils()->SetValue("RVS::LEADERBOARDS::DATA", R"([{"lid":"b1","name":"Week"}])");
  auto& boards = *rig.manager->GetModule<RVS::Modules::Leaderboard>();
  std::vector<bool> restored;
  boards.GetFactory().addedListeners.Add(
    [&](RVS::Context::Leaderboard*, bool fromStorage) { restored.push_back(fromStorage); });
  ASSERT_TRUE(rig.manager->Start(&rig.address));
  EXPECT_EQ(boards.contentId, "L1");
  rig.manager->Update(0.0f);
  EXPECT_EQ(restored, (std::vector<bool>{true}));
}

TEST(RvsModules, WarningsAreLoggedAndToldInOrder)
{
  RvsManagerRig rig;
  auto& warnings = *rig.manager->GetModule<RVS::Modules::Warning>();
  std::vector<std::string> told;
  warnings.warningListeners.Add([&](RVS::Context::Warning* warning) { told.push_back(warning->message); });
  ModulesAnswer(warnings, {{"warn", {{{"code", 1}, {"msg", "one"}}, {{"code", 2}, {"msg", "two"}}}}});
  EXPECT_EQ(told, (std::vector<std::string>{"one", "two"}));
  std::vector<std::string> logged;
  for (const std::string& line : rig.lines)
    if (line.rfind("Modules::Warning", 0) == 0)
      logged.push_back(line);
  EXPECT_EQ(logged, (std::vector<std::string>{"Modules::Warning('one')", "Modules::Warning('two')"}));
}

TEST(RvsModules, UpdateDataOfEachCommandReachesTheOwner)
{
  RvsManagerRig rig;
  ASSERT_TRUE(rig.Connect());
  rig.SetAnswerer([](const nlohmann::json& envelope) -> std::optional<nlohmann::json> {
    if (envelope["cmd"] != "buy")
      return std::nullopt;
    return nlohmann::json{{"ccrd", {{{"ud", {{"coins", 5}}}}}}};
  });
  rig.heard.updates.clear();
  rig.manager->GetCommand<RVS::Commands::Buy>()->Send(true);
  ASSERT_TRUE(rig.Settle());
  ASSERT_EQ(rig.heard.updates.size(), 1u);
  EXPECT_EQ(rig.heard.updates[0].command, rig.manager->GetCommand<RVS::Commands::Buy>());
  EXPECT_EQ(rig.heard.updates[0].value, (nlohmann::json{{"coins", 5}}));
  EXPECT_TRUE(rig.heard.updates[0].sessionChanged);
}

// Elements that make no record are skipped with a warning; the answer's
// other records are kept.
TEST(RvsModules, ElementsThatMakeNoRecordAreSkippedWithAWarning)
{
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  RvsManagerRig rig;
  auto& events = *rig.manager->GetModule<RVS::Modules::Event>();
  ModulesAnswer(events, {{"events", {{{"code", 1}}, {{"eid", 7}, {"code", 1}}, {{"eid", "ok"}, {"code", 1}},
                                     {{"eid", "bad"}, {"code", "x"}}}}});
  EXPECT_EQ(ModulesIds(events.GetFactory()), (std::vector<std::string>{"ok"}));
  EXPECT_TRUE(rig.Logged("Modules::Event: an element without a text \"eid\" is skipped"));

  auto& rewards = *rig.manager->GetModule<RVS::Modules::Reward>();
  ModulesAnswer(rewards, {{"rewards", {{{"rid", "r1"}, {"code", "1"}}, {{"rid", "r2"}, {"code", 2}}}}});
  EXPECT_EQ(ModulesIds(rewards.GetFactory()), (std::vector<std::string>{"r2"}));
  EXPECT_TRUE(rig.Logged("Modules::Reward: an element without a numeric \"code\" is skipped"));

  // A list of another shape leaves the records as they were.
  ModulesAnswer(rewards, {{"rewards", {{"rid", "r3"}}}});
  EXPECT_EQ(ModulesIds(rewards.GetFactory()), (std::vector<std::string>{"r2"}));

  rig.Session().ApplySubscriptions({{{"valid", "soon"}}, {{"valid", 5}}}, false);
  ASSERT_EQ(rig.Session().GetSubscriptions().size(), 1u);
  EXPECT_EQ(rig.Session().GetSubscriptions().begin()->first, "1");
  EXPECT_EQ(rig.Session().GetSubscriptions().begin()->second->valid, 5u);
  Platform::System::SetLogSink(nullptr);
  bool warned = false;
  for (const std::string& line : LogLines())
    warned = warned || line.find("subscription record not built") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST(RvsModules, AnOpenSessionAnswerWithTheSameContentIsUpToDate)
{
  RvsManagerRig rig;
  rig.SetAnswerer([](const nlohmann::json& envelope) -> std::optional<nlohmann::json> {
    if (envelope["cmd"] != "open-session")
      return std::nullopt;
    return nlohmann::json{{"sid", "s-1"}, {"pid", "p-1"}, {"ccrd", nlohmann::json::array({nlohmann::json::object()})}};
  });
  auto& dlc = *rig.manager->GetModule<RVS::Modules::DLC>();
  int upToDate = 0;
  dlc.upToDateListeners.Add([&](RVS::Context::DLC* context) {
    EXPECT_EQ(context, &rig.manager->GetDLCContext());
    ++upToDate;
  });
  ASSERT_TRUE(rig.Connect());
  EXPECT_EQ(upToDate, 1);
}

} // namespace
