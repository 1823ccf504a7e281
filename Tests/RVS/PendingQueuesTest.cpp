#include <gtest/gtest.h>

#include "RVS/Utils/PersistentQueue.h"
#include "RVS/Utils/RequestSender.h"
#include "Tests/RVS/RvsSenderRig.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

TEST(RvsPendingQueues, TwoNickChangesBeforeASendGiveOneUpdateWithTheLastName)
{
  RvsSenderRig net;
  net.StartSender();
  net.sender->GetPlayerDataQueue().Add("nick", "Ann");
  net.sender->GetPlayerDataQueue().Add("nick", "Bea");
  net.sender->GetEventsQueue().Add("level", "3");
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto envelopes = net.Envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  EXPECT_EQ(envelopes[0]["data"]["upd"], (nlohmann::json{{"nick", "Bea"}}));
  EXPECT_EQ(envelopes[0]["data"]["evnt"], nlohmann::json::array({"level,3"}));
  // Committed by the ok answer, in storage too.
  EXPECT_EQ(net.rig->utils->GetValue("RVS::PLAYER_DATA"), "[]");
  EXPECT_EQ(net.rig->utils->GetValue("RVS::PLAYER_DATA::pending"), "[]");
}

TEST(RvsPendingQueues, RestartAfterABatchWasTakenSendsItAgain)
{
  RvsSenderRig net;
  net.StartSender();
  net.sender->GetPlayerDataQueue().Add("nick", "Ann");
  net.Stall();
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  // Waits in pending while the batch is in flight.
  net.sender->GetPlayerDataQueue().Add("nick", "Bea");
  net.sender.reset();

  net.StartSender();
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  net.rig->session.finished.clear();
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto envelopes = net.Envelopes();
  ASSERT_EQ(envelopes.size(), 3u);
  EXPECT_EQ(envelopes[1]["data"]["upd"], (nlohmann::json{{"nick", "Ann"}}));
  EXPECT_EQ(envelopes[2]["data"]["upd"], (nlohmann::json{{"nick", "Bea"}}));
}

TEST(RvsPendingQueues, StoredTextsThatAreNoListsOfTextItemsAreLeftOut)
{
  RvsSenderRig net;
  net.rig->utils->SetValue("RVS::EVENTS", "{\"key\":\"a\"}");
  net.rig->utils->SetValue("RVS::EVENTS::pending", R"([{"key":"a","val":"1"},{"key":2,"val":"x"},7])");
  net.rig->utils->SetValue("RVS::PLAYER_DATA", "not json");
  net.StartSender();
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto envelopes = net.Envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  EXPECT_EQ(envelopes[0]["data"]["evnt"], nlohmann::json::array({"a,1"}));
  EXPECT_FALSE(envelopes[0]["data"].contains("upd"));
}

TEST(RvsPendingQueues, AStoredQueueNestedBeyondReasonIsDroppedWithOneLineAndSendingGoesOn)
{
  RvsSenderRig net;
  net.rig->utils->SetValue("RVS::EVENTS", std::string(200000, '[') + std::string(200000, ']'));
  net.rig->utils->SetValue("RVS::EVENTS::pending", R"([{"key":"a","val":"1"}])");
  std::vector<std::string> lines;
  net.rig->console.SetLevel(RVS::Utils::kWarning);
  net.rig->console.SetOutput([&lines](int, const char* text) {
    lines.emplace_back(text);
    return true;
  });
  net.StartSender();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("RVS::EVENTS"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("nested deeper"), std::string::npos) << lines[0];
  // Mended in storage: the next start meets nothing damaged.
  EXPECT_EQ(net.rig->utils->GetValue("RVS::EVENTS"), "[]");
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto envelopes = net.Envelopes();
  ASSERT_EQ(envelopes.size(), 1u);
  EXPECT_EQ(envelopes[0]["data"]["evnt"], nlohmann::json::array({"a,1"}));
  net.sender.reset();
  lines.clear();
  net.StartSender();
  EXPECT_TRUE(lines.empty());
}

} // namespace
