#include <gtest/gtest.h>

#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "RVS/Context/Error.h"
#include "RVS/Context/Event.h"
#include "RVS/Context/Leaderboard.h"
#include "RVS/Context/Message.h"
#include "RVS/Context/Offer.h"
#include "RVS/Context/Reward.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/Subscription.h"
#include "RVS/Context/Warning.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/Common/LogLines.h"
#include "Tests/RVS/RvsFakes.h"

#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

TEST(RvsRecords, CodeReadsNumbersAndBooleansAsTheJsonLibraryDoes)
{
  using namespace RVS::Context;
  struct Case {
    json code;
    int32_t expected;
  };
  const Case cases[] = {{1.9, 1}, {true, 1}, {false, 0}, {-2.7, -2}, {7u, 7}, {-3, -3}};
  for (const Case& c : cases) {
    const auto event = BuildRecord<Event>("event", nullptr, json{{"eid", "e1"}, {"code", c.code}});
    ASSERT_TRUE(event) << c.code;
    EXPECT_EQ(event->code, c.expected) << c.code;
    EXPECT_EQ(event->GetVariant(), 0);
  }
}

TEST(RvsRecords, WrongTypesAndMissingKeysBuildNoRecordAndWarn)
{
  using namespace RVS::Context;
  LogLines().clear();
  Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  struct Case {
    json object;
    const char* logged;
  };
  const Case cases[] = {
    {{{"eid", "e"}, {"code", "7"}}, "type must be number, but is string"},
    {{{"eid", 5}, {"code", 7}}, "type must be string, but is number"},
    {{{"code", 7}}, "eid"},
    {{{"eid", "e"}, {"code", 1e12}}, "out of range"},
    {{{"eid", "e"}, {"code", nullptr}}, "type must be number, but is null"},
  };
  for (const Case& c : cases) {
    LogLines().clear();
    EXPECT_FALSE(BuildRecord<Event>("event", nullptr, c.object)) << c.object;
    ASSERT_EQ(LogLines().size(), 1u) << c.object;
    EXPECT_NE(LogLines()[0].find(c.logged), std::string::npos) << LogLines()[0];
  }
  LogLines().clear();
  EXPECT_FALSE(BuildRecord<LimitedLeaderboard>("leaderboard", nullptr,
                                               json{{"lid", "l"}, {"name", "n"}, {"reg", 1}, {"exists", 1}}));
  EXPECT_FALSE(BuildRecord<Leaderboard>("leaderboard", nullptr, json{{"lid", "l"}, {"name", "n"}, {"end", -1.0}}));
  EXPECT_FALSE(BuildRecord<Message>("message", nullptr, json{{"mid", "m"}, {"title", "t"}, {"body", "b"}, {"buttons", 3}}));
  EXPECT_FALSE(BuildRecord<Subscription>("subscription", "monthly", nullptr, json{{"platform", 4}}));
  EXPECT_EQ(LogLines().size(), 4u);
  Platform::System::SetLogSink(nullptr);
}

TEST(RvsRecords, AbsentOptionalKeysTakeTheirDefaults)
{
  using namespace RVS::Context;
  const auto daily = BuildRecord<DailyReward>("reward", nullptr, json{{"rid", "r"}, {"code", 1}});
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->total, -1);
  EXPECT_EQ(daily->GetVariant(), 1);
  EXPECT_TRUE(daily->data.is_null());

  const auto warning = BuildRecord<Warning>("warning", nullptr, json::object());
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->code, 0);
  EXPECT_TRUE(warning->data.is_null());

  const auto error = BuildRecord<Error>("error", nullptr, json::object());
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->IsSessionError());

  const json complexSource{{"eid", "e"}, {"code", 2}, {"action", 3}, {"value", {{"a", {1, 2}}}}};
  const auto complex = BuildRecord<ComplexEvent>("event", nullptr, complexSource);
  ASSERT_TRUE(complex);
  EXPECT_EQ(complex->value, complexSource["value"]);
  EXPECT_EQ(complex->flag, "");
  EXPECT_EQ(complex->GetJson(), complexSource);

  const auto message = BuildRecord<Message>(
    "message", nullptr,
    json{{"mid", "m"}, {"title", "t"}, {"body", "b"}, {"buttons", {{{"bid", 2}, {"name", "Yes"}}, {{"bid", 1}, {"name", "No"}}}}});
  ASSERT_TRUE(message);
  ASSERT_EQ(message->buttons.size(), 2u);
  EXPECT_EQ(message->buttons[0].name, "Yes");
  EXPECT_EQ(message->buttons[1].buttonId, 1);

  const auto limited =
    BuildRecord<LimitedLeaderboard>("leaderboard", nullptr, json{{"lid", "l"}, {"name", "n"}, {"reg", 12.5}});
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->registration, 12u);
  EXPECT_FALSE(limited->registered);
}

TEST(RvsRecords, SessionErrorsByDomainAndCode)
{
  using namespace RVS::Context;
  struct Case {
    const char* domain;
    int code;
    bool session;
  };
  const Case cases[] = {
    {"basic", 1012, true}, {"basic", 1011, false}, {"basic", 0, false}, {"player", 5006, true},
    {"player", 0, false},  {"shop", 0, true},      {"internal", 0, false}, {"", 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Error(nullptr, c.domain, c.code, "", "").IsSessionError(), c.session) << c.domain << " " << c.code;
}

TEST(RvsRecords, OfferStateFollowsTheServerClock)
{
  using namespace RVS::Context;
  int64_t wallMicros = 1000 * 1000;
  Platform::System::SetWallClockSource([&] { return wallMicros; });
  struct Case {
    uint64_t start, end;
    int32_t state;
  };
  const Case cases[] = {
    {0, 0, Offer::kRunning},   {5000, 0, Offer::kRunning},    {5001, 0, Offer::kNotStarted},
    {0, 5000, Offer::kEnded},  {0, 5001, Offer::kRunning},    {4000, 6000, Offer::kRunning},
  };
  for (const Case& c : cases) {
    // A fresh data folder each time: no server time is known yet.
    RvsClientRig rig;
    const auto offer = BuildRecord<Offer>(
      "offer", &rig.settings, json{{"oid", "o"}, {"code", 1}, {"start", c.start}, {"end", c.end}, {"data", ""}});
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->GetState(), Offer::kNoServerTime);
    rig.utils->GetHelper().SetServerStamp(5000);
    EXPECT_EQ(offer->GetState(), c.state) << c.start << " " << c.end;
  }
  Platform::System::SetWallClockSource(nullptr);
}

TEST(RvsRecords, ServerUrlLeavesOutAPortOfZeroAndAnEmptyPath)
{
  using namespace RVS::Context;
  struct Case {
    bool secure;
    int port;
    const char* path;
    const char* url;
  };
  const Case cases[] = {
    {true, 0, "", "https://api.example.org"},
    {false, 0, "", "http://api.example.org"},
    {true, 8443, "v1/rvs", "https://api.example.org:8443/v1/rvs"},
    {false, 0, "v1", "http://api.example.org/v1"},
  };
  for (const Case& c : cases) {
    Server server;
    server.host = "api.example.org";
    server.secure = c.secure;
    server.port = c.port;
    server.path = c.path;
    EXPECT_EQ(server.GetUrl(), c.url);
  }
}

} // namespace
