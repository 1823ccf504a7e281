/*
 * Drives a RequestSender from queued builder to finished answer, mostly against a scripted local
 * server. A test enqueues a builder, a manager update sends it, and pumping the companion brings
 * the result back, which the sender puts in the session's finished list. While that list holds
 * answers nothing further goes out, so tests that send again clear it first, as the session does
 * after dispatching. Time is moved by hand: update arguments run down the back-off and retry
 * delays, while the rig's clock decides time-outs.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Connectivity.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Context/Error.h"
#include "RVS/Utils/PersistentQueue.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "Tests/Common/LoopbackPort.h"
#include "Tests/RVS/RvsSenderRig.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using RVS::Utils::RequestSender;

// The defaults describe an answer without an error object: code -1 and an empty message. An error
// object lacking those keys reads the same.
struct SenderAnswerSeen {
  int32_t code = -1;
  std::string message;
  bool ok = false;
  bool retryFollows = false;
};

// What the session's finished list holds, read as the listeners read it.
std::vector<SenderAnswerSeen> SenderFinished(RvsFakeSession& session)
{
  // The values are copied out, so they stay readable after a test clears the finished list.
  std::vector<SenderAnswerSeen> seen;
  for (auto& answer : session.finished) {
    const nlohmann::json& data = answer->GetData()->data;
    SenderAnswerSeen entry;
    entry.ok = answer->GetData()->ok;
    entry.retryFollows = answer->retryFollows;
    if (data.contains("error")) {
      entry.code = data["error"].value("code", -1);
      entry.message = data["error"].value("msg", "");
    }
    seen.push_back(entry);
  }
  return seen;
}

TEST(RvsRequestSender, FailAnswerReachesTheSessionBacksOffAndKeepsTheUpdatesInFlight)
{
  RvsSenderRig net;
  net.StartSender();
  // The update is queued before the first send, so it travels in the first envelope as "upd" and
  // stays in flight until an ok answer.
  net.sender->GetPlayerDataQueue().Add("nick", "Ann");
  net.Answer(R"({"status":"fail","data":{"x":1}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto seen = SenderFinished(net.rig->session);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].ok);
  // A fail answer with no error object in its data gives no code, so the default stays; ok alone
  // tells the failure.
  EXPECT_EQ(seen[0].code, -1);
  EXPECT_FLOAT_EQ(net.sender->GetBackOff(), 2.0f);

  // The same batch goes again, after the back-off, and an ok answer commits it.
  net.rig->session.finished.clear();
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  // One second is short of the back-off of 2 s, so the request is held. The next 1.5 s bring the
  // sum to 2.5 s and it goes.
  net.rig->manager.Update(1.0f);
  EXPECT_FALSE(net.sender->HasCurrentRequest());
  net.rig->manager.Update(1.5f);
  ASSERT_TRUE(PumpCompanionUntil([&] { return !net.sender->HasCurrentRequest(); }));
  EXPECT_FLOAT_EQ(net.sender->GetBackOff(), 0.0f);
  net.rig->session.finished.clear();
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto envelopes = net.Envelopes();
  ASSERT_EQ(envelopes.size(), 3u);
  EXPECT_EQ(envelopes[0]["data"]["upd"], (nlohmann::json{{"nick", "Ann"}}));
  EXPECT_EQ(envelopes[1]["data"]["upd"], (nlohmann::json{{"nick", "Ann"}}));
  // The ok answer to the second envelope committed the batch, so the third has nothing to carry.
  // Had the failure dropped the batch, the second would lack it; had the ok answer not committed
  // it, the third would repeat it.
  EXPECT_FALSE(envelopes[2]["data"].contains("upd"));
  EXPECT_FALSE(envelopes[2]["data"].contains("evnt"));
}

TEST(RvsRequestSender, AnswersWithABadEnvelopeFailWithTheirCode)
{
  struct Case {
    std::string body;
    bool sign;
    int32_t code;
    const char* message;
  };
  // 200000 nested arrays are well-formed JSON, yet the sender must refuse them as malformed and go
  // on running, however deep the nesting.
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  // The cases follow the checks an answer passes: signature, JSON, status type, data type, status
  // value. An unsigned body fails with 6 though its JSON is good. A bare null parses but is no
  // object, so it counts as malformed, and a numeric status gives 2 where an unknown word gives 4.
  const Case cases[] = {
    {R"({"status":"ok","data":{"deep":)" + deep + "}}", true, 7, "Internal error: JSON malformed."},
    {R"({"status":"ok","data":{}})", false, 6, "Internal error: Validation failed."},
    {"{\"status\":", true, 7, "Internal error: JSON malformed."},
    {"null", true, 7, "Internal error: JSON malformed."},
    {R"({"status":1,"data":{}})", true, 2, "Internal error: Status not defined."},
    {R"({"status":"ok","data":[]})", true, 3, "Internal error: Data not defined."},
    {R"({"status":"maybe","data":{}})", true, 4, "Internal error: Status not recognized."},
  };
  for (const Case& c : cases) {
    // The nested body is over 400000 characters long, so a failure message shows only its start.
    SCOPED_TRACE(c.body.substr(0, 80));
    RvsSenderRig net;
    net.StartSender();
    net.signAnswers = c.sign;
    net.Answer(c.body);
    net.sender->Enqueue(net.Builder());
    ASSERT_TRUE(net.SendAndSettle());
    const auto seen = SenderFinished(net.rig->session);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, c.code);
    EXPECT_EQ(seen[0].message, c.message);
    // Not a connection failure: final, and the session is cleared.
    EXPECT_FALSE(seen[0].retryFollows);
    EXPECT_EQ(net.rig->session.clears, 1);
  }
}

// A signed answer of a few megabytes of small objects: the game thread that
// takes it from the transfer goes on at once, and a later manager frame
// hands the answer to the session whole.
TEST(RvsRequestSender, ALargeAnswerIsBuiltOffTheGameThreadAndHandedOverWhole)
{
  constexpr int kItems = 200000;
  std::string body = R"({"status":"ok","data":{"items":[)";
  for (int i = 0; i < kItems; ++i)
    body += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + "}";
  body += "]}}";
  // The items alone come to about 2.49 million bytes, above the 2097152 asked for here. A smaller
  // body might not take the path this test is about.
  ASSERT_GT(body.size(), size_t(2) << 20);
  RvsSenderRig net;
  net.StartSender();
  net.Stall(); // the test hands the answer over itself
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());

  // The digest covers the rig's key followed by the body, as the sender checks it. Without a
  // matching one the answer would fail validation and no tree would be handed over.
  net.sender->OnRequestSucceeded(body, Platform::Companion::Sha256Hex(RvsSenderRig::kKey + body));
  EXPECT_TRUE(net.rig->session.finished.empty()) << "the tree is not built on the game thread";
  EXPECT_TRUE(net.sender->HasCurrentRequest());
  // The manager is updated inside the wait because the finished tree is handed over in a manager
  // frame; pumping the companion alone would leave it pending.
  ASSERT_TRUE(PumpCompanionUntil([&] {
    net.rig->manager.Update(0.0f);
    return !net.rig->session.finished.empty();
  }));
  EXPECT_FALSE(net.sender->HasCurrentRequest());
  ASSERT_EQ(net.rig->session.finished.size(), 1u);
  const nlohmann::json& data = net.rig->session.finished[0]->GetData()->data;
  EXPECT_TRUE(net.rig->session.finished[0]->GetData()->ok);
  ASSERT_TRUE(data.contains("items"));
  ASSERT_EQ(data["items"].size(), size_t(kItems));
  EXPECT_EQ(data["items"][kItems - 1]["n"], kItems - 1);
}

// The tree of a large answer is finished, but before a manager frame takes
// it up the request times out and goes again: the late tree belongs to no
// request in flight and is dropped.
TEST(RvsRequestSender, ALargeAnswerBuiltAfterItsRequestTimedOutReachesNoLaterRequest)
{
  std::string body = R"({"status":"ok","data":{"items":[)";
  for (int i = 0; i < 200000; ++i)
    body += (i ? ",{\"n\":" : "{\"n\":") + std::to_string(i) + "}";
  body += "]}}";
  RvsSenderRig net;
  net.StartSender();
  net.Stall();
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  net.sender->OnRequestSucceeded(body, Platform::Companion::Sha256Hex(RvsSenderRig::kKey + body));
  // This waits for the tree to be posted as a manager task without updating the manager, since an
  // update would run the task and deliver the answer in time.
  ASSERT_TRUE(PumpCompanionUntil([&] { return net.rig->manager.PendingTasks() > 0; }));

  // Frames of the sender alone, so the finished tree stays waiting.
  net.clockMs += 60001;
  // Notifying the listeners runs the sender's update but not the manager's pending tasks, which a
  // full Update would run. The clock's jump, not the 0.1 s, makes the request time out.
  net.rig->manager.updateListeners.Notify(0.1f);
  const auto timedOut = SenderFinished(net.rig->session);
  ASSERT_EQ(timedOut.size(), 1u);
  EXPECT_FALSE(timedOut[0].ok);
  EXPECT_EQ(timedOut[0].message, "Internal error: Forced timeout.");
  // Dispatched, as the session does; then the request goes again.
  net.rig->session.finished.clear();
  // Frames of 5 s run through the back-off and the retry delay, for at most 20 frames. A builder
  // is enqueued only when the queue is empty, so a timed-out request that is still queued is sent
  // again itself.
  for (int frame = 0; frame < 20 && !net.sender->HasCurrentRequest(); ++frame) {
    if (!net.sender->HasQueued())
      net.sender->Enqueue(net.Builder());
    net.rig->manager.updateListeners.Notify(5.0f);
  }
  ASSERT_TRUE(net.sender->HasCurrentRequest());

  // The late tree's task runs here, with another request in flight. Taken for that request's
  // answer, it would end the request and fill the finished list.
  net.rig->manager.Update();
  EXPECT_TRUE(net.sender->HasCurrentRequest()) << "the request in flight still waits for its own answer";
  EXPECT_TRUE(net.rig->session.finished.empty());
}

TEST(RvsRequestSender, NoInternetWaitsItsRetryDelayUnlessTheNetworkComesBack)
{
  RvsSenderRig net;
  net.StartSender();
  ASSERT_TRUE(net.SetOnline(false));
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  auto seen = SenderFinished(net.rig->session);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 9);
  EXPECT_EQ(seen[0].message, "Internal error: No internet connection.");
  EXPECT_TRUE(seen[0].retryFollows);
  net.rig->session.finished.clear();

  // Past the back-off but within its own delay of 5 s, offline: it waits.
  net.rig->manager.Update(2.5f);
  EXPECT_FALSE(net.sender->HasCurrentRequest());
  EXPECT_EQ(net.sender->GetState(), RequestSender::kWaiting);

  // Back online: it goes at the next update.
  ASSERT_TRUE(net.SetOnline(true));
  net.Answer(R"({"status":"ok","data":{}})");
  // Only 2.6 s have passed in all, so it is the returning network and not the delay that lets the
  // request go.
  net.rig->manager.Update(0.1f);
  EXPECT_TRUE(net.sender->HasCurrentRequest());
  ASSERT_TRUE(PumpCompanionUntil([&] { return !net.sender->HasCurrentRequest(); }));
  seen = SenderFinished(net.rig->session);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].ok);
}

TEST(RvsRequestSender, TimeOutWhileSuspendedFailsNothing)
{
  RvsSenderRig net;
  net.StartSender();
  net.Stall();
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  // While the session is suspended, a request past its time limit is left alone: it stays in
  // flight and no answer is made.
  net.rig->session.suspended = true;
  net.clockMs += 60001;
  net.rig->manager.Update(0.1f);
  EXPECT_TRUE(net.sender->HasCurrentRequest());
  EXPECT_TRUE(net.rig->session.finished.empty());

  // Awake again, the sender's own time-out fails it, online.
  net.rig->session.suspended = false;
  // The clock is not moved again: the 60001 ms that passed during the suspension count at the
  // first update after it.
  net.rig->manager.Update(0.1f);
  EXPECT_FALSE(net.sender->HasCurrentRequest());
  const auto seen = SenderFinished(net.rig->session);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 8);
  EXPECT_EQ(seen[0].message, "Internal error: Forced timeout.");
}

TEST(RvsRequestSender, CancelingTheQueueAnswersEachQueuedBuilderAndLeavesTheOneInFlight)
{
  RvsSenderRig net;
  net.StartSender();
  RVS::Commands::Buy buy;
  buy.Init(&net.rig->settings);
  // The stalled server keeps the first request in flight, so the two builders enqueued next can
  // only wait in the queue.
  net.Stall();
  net.sender->Enqueue(net.Builder());
  net.rig->manager.Update(0.0f);
  ASSERT_TRUE(net.sender->HasCurrentRequest());
  for (int i = 0; i < 2; ++i) {
    auto builder = net.Builder();
    builder->GetData().AddCommand(buy, nullptr);
    net.sender->Enqueue(std::move(builder));
  }
  EXPECT_EQ(net.sender->GetState(), RequestSender::kSending);
  net.sender->CancelQueued();
  const auto seen = SenderFinished(net.rig->session);
  // Two answers and not three: the request in flight gets none from the cancel.
  ASSERT_EQ(seen.size(), 2u);
  for (const SenderAnswerSeen& entry : seen) {
    EXPECT_EQ(entry.code, 12);
    EXPECT_EQ(entry.message, "Request canceled");
  }
  // The canceled answer still names the commands of its builder, so their listeners can be told.
  // The request in flight had no command, which tells the answers apart.
  EXPECT_EQ(net.rig->session.finished[0]->GetData()->commands, std::vector<RVS::Commands::BaseCommand*>{&buy});
  EXPECT_TRUE(net.sender->HasCurrentRequest());
  EXPECT_FALSE(net.sender->HasQueued());
}

TEST(RvsRequestSender, WithAFailureLimitOfTwoTheThirdConnectionFailureIsFinal)
{
  RvsSenderRig net;
  RefusingPort refusing;
  net.rig->settings.retryLimit = 2;
  // This sender is made by hand because it needs the refusing port's address, and the session is
  // then pointed at it, as the answers go there.
  net.sender = std::make_unique<RequestSender>(&net.rig->settings,
                                               "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/");
  net.rig->session.sender = net.sender.get();
  std::vector<std::thread::id> stateThreads;
  net.sender->stateListeners.Add([&](int32_t) { stateThreads.push_back(std::this_thread::get_id()); });
  net.sender->Enqueue(net.Builder());
  // Each failure in a row adds 2 s to the back-off, the final one included.
  const float backOffs[] = {2.0f, 4.0f, 6.0f};
  std::vector<SenderAnswerSeen> seen;
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    // Past the back-off and the retry delay of this attempt.
    net.rig->manager.Update(30.0f);
    net.rig->manager.Update(30.0f);
    ASSERT_TRUE(PumpCompanionUntil([&] { return !net.sender->HasCurrentRequest(); }));
    EXPECT_FLOAT_EQ(net.sender->GetBackOff(), backOffs[attempt]);
    // Nothing goes out while answers wait for the session.
    for (const SenderAnswerSeen& entry : SenderFinished(net.rig->session))
      seen.push_back(entry);
    // Without this the next attempt would never leave, as the sender holds back while answers
    // wait.
    net.rig->session.finished.clear();
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const SenderAnswerSeen& entry : seen)
    EXPECT_EQ(entry.code, 10);
  EXPECT_TRUE(seen[0].retryFollows);
  EXPECT_TRUE(seen[1].retryFollows);
  // With a limit of 2, the first two failures are retried. The third is final: it clears the
  // session once, empties the queue and leaves the sender idle.
  EXPECT_FALSE(seen[2].retryFollows);
  EXPECT_EQ(net.rig->session.clears, 1);
  EXPECT_FALSE(net.sender->HasQueued());
  EXPECT_EQ(net.sender->GetState(), RequestSender::kIdle);
  // The companion's results, and so every queue change, came on this thread.
  for (const std::thread::id& id : stateThreads)
    EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(RvsRequestSender, RequestIsSignedWithTheApplicationKey)
{
  RvsSenderRig net;
  net.StartSender();
  net.Answer(R"({"status":"ok","data":{}})");
  net.sender->Enqueue(net.Builder());
  ASSERT_TRUE(net.SendAndSettle());
  const auto served = net.server.Requests();
  ASSERT_EQ(served.size(), 1u);
  // The digest is taken over the body exactly as served; JSON written anew from the parsed body
  // could differ in its bytes and so in its digest.
  EXPECT_EQ(served[0].headers.at("x-request-digest"), Platform::Companion::Sha256Hex("app-key" + served[0].body));
  EXPECT_EQ(nlohmann::json::parse(served[0].body)["data"]["pid"], "player-1");
  // The index goes up with the one request sent.
  EXPECT_EQ(net.rig->session.data.requestIndex, 1u);
}

} // namespace
