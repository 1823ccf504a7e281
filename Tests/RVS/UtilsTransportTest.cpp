/*
 * Sends requests through the utils to a local server, a refusing port or no network at all, and
 * checks which of a request's two listener lists hears of the end and with what. Results arrive
 * while the test pumps the companion, so each check follows a pump that waits for its condition.
 * The remaining tests cover connectivity reports, which pass from a companion handler through a
 * manager task to the listeners, and the stored values and server time that a second Utils reads
 * back. Clocks, log sink and network profile are set through global functions, so sources that
 * capture a test's locals are taken out before those locals end.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "RVS/Utils/Request.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/Common/LogLines.h"
#include "Tests/RVS/RvsFakes.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using RVS::Utils::Request;

// Count covers both lists, so a wait also ends on the unexpected kind, and the assertions after it
// tell which one came.
struct TransportHeard {
  std::vector<std::pair<std::string, std::string>> answers;
  std::vector<std::pair<std::string, int>> failures;
  size_t Count() const { return answers.size() + failures.size(); }
};

// The listeners hold a reference to heard, so it has to outlive the request; callers declare it
// first.
std::shared_ptr<Request> MakeTransportRequest(const std::string& url, TransportHeard& heard)
{
  auto request = std::make_shared<Request>();
  request->url = url;
  request->body = "{\"c\":[1]}";
  request->responseListeners.Add(
    [&heard](const std::string& body, const std::string& digest) { heard.answers.emplace_back(body, digest); });
  request->failureListeners.Add(
    [&heard](const std::string& message, int kind) { heard.failures.emplace_back(message, kind); });
  return request;
}

// Every request handed to the companion has had its handler.
bool TransportSettled() { return Platform::Companion::RequestCSharp::InFlight() == 0; }

TEST(RvsUtilsTransport, OnlyTheLatestOfTwoRequestsHearsItsAnswer)
{
  RvsClientRig rig;
  // Atomic because the server's script reads it while the test's thread sets it.
  std::atomic<bool> releaseFirst{false};
  HttpTestServer server;
  // The server's connections end before the flag does, even on a failure.
  struct ReleaseAtEnd {
    // Locals are destroyed in reverse order, so this one, declared after the server, sets the flag
    // before the server shuts down. A script still spinning on "/first" can then return.
    std::atomic<bool>& flag;
    ~ReleaseAtEnd() { flag = true; }
  } releaseAtEnd{releaseFirst};
  server.SetScript([&](const HttpServedRequest& served) {
    HttpScriptedAnswer answer;
    answer.body = served.target;
    // The older request's answer comes last, after the newer one was heard.
    while (served.target == "/first" && !releaseFirst)
      std::this_thread::yield();
    return answer;
  });
  TransportHeard first, second;
  // The sender keeps its requests; one that is gone hears nothing.
  const auto firstRequest = MakeTransportRequest(server.Url("first"), first);
  const auto secondRequest = MakeTransportRequest(server.Url("second"), second);
  rig.utils->SendRequest(firstRequest, "d");
  // Sending the second request is what makes the first one stale, though its answer is still to
  // come.
  rig.utils->SendRequest(secondRequest, "d");
  ASSERT_TRUE(PumpCompanionUntil([&] { return second.Count() > 0; }));
  releaseFirst = true;
  // Waits until the first request has been handled too. Checked any earlier, its count of 0 would
  // prove nothing.
  ASSERT_TRUE(PumpCompanionUntil(TransportSettled));
  EXPECT_EQ(first.Count(), 0u);
  ASSERT_EQ(second.answers.size(), 1u);
  EXPECT_EQ(second.answers[0].first, "/second");
  EXPECT_TRUE(second.failures.empty());
}

TEST(RvsUtilsTransport, AnswerBodyAndDigestArriveAsSent)
{
  RvsClientRig rig;
  HttpTestServer server;
  // The non-ASCII UTF-8 bytes would show any recoding on the way, since the body is compared byte
  // for byte.
  const std::string body = "{\"status\":0,\"data\":{\"\xC3\xA9t\xC3\xA9\":true}}";
  server.SetScript([&](const HttpServedRequest&) {
    HttpScriptedAnswer answer;
    answer.body = body;
    // Checking the digest is the sender's business: a wrong one arrives too.
    answer.headers = {{Platform::Companion::kResponseDigestHeader, "not-the-digest"}};
    return answer;
  });
  TransportHeard heard;
  // The digest is taken over the key followed by the body. SendRequest gets it ready made, and the
  // server has to see the same text in the x-request-digest header.
  const std::string digest = rig.utils->Digest("key{\"c\":[1]}");
  const auto request = MakeTransportRequest(server.Url("rvs"), heard);
  rig.utils->SendRequest(request, digest);
  ASSERT_TRUE(PumpCompanionUntil([&] { return heard.Count() > 0; }));
  ASSERT_EQ(heard.answers.size(), 1u);
  EXPECT_EQ(heard.answers[0].first, body);
  EXPECT_EQ(heard.answers[0].second, "not-the-digest");
  const auto served = server.Requests();
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0].body, "{\"c\":[1]}");
  EXPECT_EQ(served[0].headers.at("x-request-digest"), digest);
}

TEST(RvsUtilsTransport, FailuresReachTheFailureListWithTheirKind)
{
  RvsClientRig rig;
  // A short limit lets the stalled answer end as a failure soon; the last line of the test sets it
  // back to 0.
  Platform::Companion::SetStallLimitForTests(300);
  RefusingPort refusing;
  struct Case {
    const char* name;
    int status;
    bool stall;
    int kind;
  };
  // Several causes share a kind: 408 and 504 count as time-outs like a real stall, and 503 as a
  // failed connection like the refused port below. In the stall case the status of 200 does not
  // matter, as the answer never completes.
  const Case cases[] = {
    {"stall", 200, true, RVS::Utils::kFailureTimedOut},
    {"404", 404, false, RVS::Utils::kFailureUnresolvedHost},
    {"408", 408, false, RVS::Utils::kFailureTimedOut},
    {"500", 500, false, RVS::Utils::kFailureUnknown},
    {"503", 503, false, RVS::Utils::kFailureCannotConnect},
    {"504", 504, false, RVS::Utils::kFailureTimedOut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpTestServer server;
    server.SetScript([&](const HttpServedRequest&) {
      HttpScriptedAnswer answer;
      answer.status = c.status;
      answer.stall = c.stall;
      return answer;
    });
    TransportHeard heard;
    const auto request = MakeTransportRequest(server.Url(""), heard);
    rig.utils->SendRequest(request, "d");
    // Waits for either kind of end, so an answer that should have been a failure is caught by the
    // next assertion instead of running out the wait.
    ASSERT_TRUE(PumpCompanionUntil([&] { return heard.Count() > 0; }));
    ASSERT_EQ(heard.failures.size(), 1u);
    EXPECT_EQ(heard.failures[0].second, c.kind);
  }
  TransportHeard refused;
  const auto refusedRequest = MakeTransportRequest("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", refused);
  rig.utils->SendRequest(refusedRequest, "d");
  ASSERT_TRUE(PumpCompanionUntil([&] { return refused.Count() > 0; }));
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0].second, RVS::Utils::kFailureCannotConnect);

  // With no connection profile the missing network decides the kind, not the connection error that
  // the address might give.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  TransportHeard offline;
  const auto offlineRequest = MakeTransportRequest("http://127.0.0.1:9/", offline);
  rig.utils->SendRequest(offlineRequest, "d");
  ASSERT_TRUE(PumpCompanionUntil([&] { return offline.Count() > 0; }));
  ASSERT_EQ(offline.failures.size(), 1u);
  EXPECT_EQ(offline.failures[0].second, RVS::Utils::kFailureNoInternet);

  // A request nobody keeps any more hears nothing.
  TransportHeard dropped;
  // The only shared pointer is a temporary that dies with this statement, before the companion is
  // pumped.
  rig.utils->SendRequest(MakeTransportRequest("http://127.0.0.1:9/", dropped), "d");
  // The wait is on the companion's count, because the dropped request's own lists are expected to
  // stay empty.
  ASSERT_TRUE(PumpCompanionUntil(TransportSettled));
  EXPECT_EQ(dropped.Count(), 0u);
  Platform::Companion::SetStallLimitForTests(0);
}

TEST(RvsUtilsTransport, NetworkReportThatChangesNothingNotifiesNobody)
{
  // The test moves the tick by hand, 1000 ahead of each later handler run, so that the run picks
  // up the changed profile.
  uint64_t tick = 9000000;
  Platform::System::SetTickSource([&] { return tick; });
  RvsClientRig rig;
  std::vector<bool> heard;
  rig.utils->GetHelper().GetConnectivityListeners().Add([&](bool online) { heard.push_back(online); });
  // The first report, at the start of watching.
  Platform::Companion::RunHandlers();
  // The handler run only posts a task; the listeners hear of the report in this update.
  rig.manager.Update();
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_TRUE(rig.utils->GetHelper().IsOnline());

  // Off and on again between two manager updates: two tasks, each applying
  // the latest report, which changes nothing.
  using Platform::System::ConnectionProfile;
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  tick += 1000;
  Platform::Companion::RunHandlers();
  Platform::System::FixInternetConnectionProfile(ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
  tick += 1000;
  Platform::Companion::RunHandlers();
  // Both reports are still waiting. When the tasks run, the profile is online again, so neither
  // changes the state.
  EXPECT_EQ(rig.manager.PendingTasks(), 2u);
  rig.manager.Update();
  EXPECT_EQ(heard, std::vector<bool>{true});

  // A real change is heard, and leaves the outage mark.
  Platform::System::FixInternetConnectionProfile(std::nullopt);
  tick += 1000;
  Platform::Companion::RunHandlers();
  rig.manager.Update();
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  EXPECT_TRUE(rig.utils->GetHelper().HasOutage());
  Platform::System::SetTickSource(nullptr);
}

TEST(RvsUtilsTransport, StoredValuesAndTheirAbsence)
{
  RvsClientRig rig;
  // A key that was never stored reads as empty text, not as an error.
  EXPECT_EQ(rig.utils->GetValue("RVS::NEVER"), "");
  EXPECT_TRUE(rig.utils->SetValue("RVS::KEY", "v\xC3\xA4lue"));
  // A separate object finds the value, so it lies in the shared store and not in the first
  // object's memory.
  RVS::Utils::Utils another;
  EXPECT_EQ(another.GetValue("RVS::KEY"), "v\xC3\xA4lue");

  // A store that cannot be written answers false, with a warning, and the
  // settings' write reports it.
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  // /dev/null is not a folder, so no file can be made below it, whatever rights the test runs
  // with.
  Platform::System::SetDataFolder("/dev/null/rvs/");
  EXPECT_FALSE(rig.utils->SetValue("RVS::KEY", "lost"));
  EXPECT_FALSE(rig.settings.SetNick("nick"));
  Platform::System::SetLogSink(nullptr);
  // The new nick holds in memory although writing it failed.
  EXPECT_EQ(rig.settings.nickName, "nick");
  bool warned = false;
  for (const std::string& line : LogLines())
    warned = warned || line.find("cannot store \"RVS::NICK\"") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST(RvsUtilsTransport, ServerTimeFollowsTheCompanionClockFromItsStamp)
{
  // The source counts microseconds, so this is 500 ms.
  int64_t wallMicros = 500 * 1000;
  Platform::System::SetWallClockSource([&] { return wallMicros; });
  RvsClientRig rig;
  RVS::Utils::UtilsHelper& helper = rig.utils->GetHelper();
  // Before any stamp is set the server time is 0.
  EXPECT_EQ(helper.GetServerTime(), 0u);
  // Ties server time 1000000 to the clock's 500 ms. At 600 ms the server time is 1000000 + (600 -
  // 500) = 1000100.
  helper.SetServerStamp(1000000);
  wallMicros = 600 * 1000;
  EXPECT_EQ(helper.GetServerTime(), 1000100u);
  // Kept for the next run.
  RVS::Utils::Utils restarted;
  EXPECT_EQ(restarted.GetHelper().GetServerTime(), 1000100u);
  Platform::System::SetWallClockSource(nullptr);
}

} // namespace
