/*
 * Feeds answers to a ResponseBuilder and records who is told what, in which order. Build and
 * dispatch run directly on parsed text, with no transfer, against one request that holds two
 * commands. The fixture's listeners on the sender and on both commands write to one list, so a
 * test can compare the whole sequence; the module counts its answers, and the log sink catches the
 * lines. The request, the session and that list last for the whole test, so a second dispatch
 * starts from what the first left.
 */
#include <gtest/gtest.h>

#include "Platform/System/Log.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Commands/HandleEvent.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Error.h"
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/RequestData.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/Common/LogLines.h"
#include "Tests/RVS/RvsSenderRig.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

struct DispatchModule : RVS::Modules::BaseModule {
  DispatchModule() : BaseModule("Dispatch") {}
  void OnResponse(RVS::Utils::ResponseData&) override { ++answers; }
  int answers = 0;
};

// What each listener heard, in order: "<who>:<ok|error code>".
class RvsDispatch : public ::testing::Test {
protected:
  RvsDispatch()
  {
    net.StartSender();
    net.rig->manager.modules = {&module};
    // Commands join the request in this order, so buy has index 0 and handle-event index 1 in the
    // answers.
    for (RVS::Commands::BaseCommand* command : {static_cast<RVS::Commands::BaseCommand*>(&buy),
                                                static_cast<RVS::Commands::BaseCommand*>(&events)}) {
      command->Init(&net.rig->settings);
      Listen(command->GetName(), *command);
      request.AddCommand(*command, nullptr);
    }
    Listen("sender", *net.sender);
    LogLines().clear();
    // The sink is set after the rig has started, so the lines a test counts come from its own
    // dispatches. The destructor takes it out again, or later tests would go on filling the shared
    // list.
    Platform::System::SetLogSink([](const char* line) { LogLines().push_back(line); });
  }
  ~RvsDispatch() override { Platform::System::SetLogSink(nullptr); }

  void Listen(const std::string& who, RVS::Utils::ResponseListener& listener)
  {
    // Commands read their own result at the current index.
    const bool command = &listener != net.sender.get();
    listener.successListeners.Add([this, who, command](RVS::Utils::ResponseData* answer) {
      heard.push_back(who + ":ok" + (command ? "@" + std::to_string(answer->currentCommandIndex) : ""));
    });
    listener.failureListeners.Add([this, who](RVS::Utils::ResponseData*, RVS::Context::Error* error) {
      heard.push_back(who + ":" + error->domain + std::to_string(error->code));
    });
  }
  // The response lives only for this call, so listeners copy what they need from the answer into
  // strings.
  void Dispatch(const std::string& answer)
  {
    RVS::Utils::ResponseBuilder response(net.sender.get());
    response.BuildFromAnswer(request, nlohmann::json::parse(answer));
    response.Dispatch();
  }
  size_t LogLinesWith(const std::string& text) const
  {
    size_t count = 0;
    // A line counts once, however often the text occurs in it.
    for (const std::string& line : LogLines())
      count += line.find(text) != std::string::npos;
    return count;
  }

  RvsSenderRig net;
  DispatchModule module;
  RVS::Commands::Buy buy;
  RVS::Commands::HandleEvent events;
  RVS::Utils::RequestData request;
  std::vector<std::string> heard;
};

TEST_F(RvsDispatch, RequestWideErrorWinsOverACommandError)
{
  Dispatch(R"({"status":"ok","data":{"error":{"code":1009,"domain":"basic"},
               "ccrd":[{"error":{"code":3,"domain":"cmd"}}]}})");
  // The command's own error, cmd 3, is heard by nobody: the error of the whole request replaces
  // it, even for buy.
  EXPECT_EQ(heard, (std::vector<std::string>{"sender:basic1009", "buy:basic1009", "handle-event:basic1009"}));
}

TEST_F(RvsDispatch, ErrorInTheSecondCommandFailsEveryCommandAndTellsTheRegistryOnce)
{
  int registry = 0;
  // This list is kept per code and domain, so it hears only player 42. It is told once for the
  // answer, not once for each failed command.
  net.sender->GetErrorListeners(42, "player").Add([&](RVS::Utils::ResponseData*, RVS::Context::Error*) { ++registry; });
  Dispatch(R"({"status":"ok","data":{"ccrd":[{"r":1},{"error":{"code":42,"domain":"player","msg":"no"}}]}})");
  EXPECT_EQ(heard, (std::vector<std::string>{"sender:player42", "buy:player42", "handle-event:player42"}));
  EXPECT_EQ(registry, 1);
  EXPECT_EQ(LogLinesWith("ResponseBuilder::ParseCCRData('no', '42')"), 1u);
  // An ok answer still reaches the modules.
  EXPECT_EQ(module.answers, 1);
}

TEST_F(RvsDispatch, FailAnswerWithoutErrorTellsTheSuccessListsButNoModule)
{
  Dispatch(R"({"status":"fail","data":{"ccrd":[{"r":1}]}})");
  // The status alone makes no failure: without an error object the success lists are told.
  // Handle-event hears its index 1 though the answer holds a single result.
  EXPECT_EQ(heard, (std::vector<std::string>{"sender:ok", "buy:ok@0", "handle-event:ok@1"}));
  EXPECT_EQ(module.answers, 0);
}

TEST_F(RvsDispatch, FirstEnvironmentIsTakenSilentlyAndALaterChangeIsToldOnce)
{
  std::vector<std::pair<int32_t, int32_t>> changes;
  net.rig->session.environmentListeners.Add([&](int32_t from, int32_t to) { changes.emplace_back(from, to); });
  struct Step {
    const char* answer;
    int32_t environment;
  };
  // Server 1 stands for environment 0 and server 0 for 3, while an unknown 7 or an ok answer
  // without the key gives 2. The fail answer changes nothing. The first value, 0, is taken
  // unannounced, which leaves three changes to tell.
  const Step steps[] = {
    {R"({"status":"ok","data":{"server":1}})", 0},  {R"({"status":"fail","data":{}})", 0},
    {R"({"status":"ok","data":{"server":1}})", 0},  {R"({"status":"ok","data":{}})", 2},
    {R"({"status":"ok","data":{"server":0}})", 3},  {R"({"status":"ok","data":{"server":7}})", 2},
  };
  for (const Step& step : steps) {
    Dispatch(step.answer);
    EXPECT_EQ(net.rig->session.environment, step.environment) << step.answer;
  }
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {2, 3}, {3, 2}}));
}

TEST_F(RvsDispatch, ServerValuesOfAnotherTypeAreIgnoredAndTheRestIsDispatched)
{
  // 1 is none of the environments that the answers in the test above lead to, so a "server" text
  // that was wrongly applied would show.
  net.rig->session.environment = 1;
  const char* keys[] = {"stamp", "refresh", "delay", "server", "ub"};
  nlohmann::json answer = nlohmann::json::parse(R"({"status":"ok","data":{"ccrd":[{"r":1}]}})");
  for (const char* key : keys)
    answer["data"][key] = "text";
  Dispatch(answer.dump());
  for (const char* key : keys)
    EXPECT_EQ(LogLinesWith(std::string("\"") + key + "\" of another type is ignored"), 1u) << key;
  // The ignored stamp leaves the server time at 0, and the refresh interval keeps its 120000 ms.
  EXPECT_EQ(net.rig->utils->GetHelper().GetServerTime(), 0u);
  EXPECT_EQ(net.rig->session.refreshMs, 120000);
  EXPECT_EQ(net.rig->session.environment, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"sender:ok", "buy:ok@0", "handle-event:ok@1"}));
  EXPECT_EQ(module.answers, 1);

  // Numbers of those keys are applied.
  Dispatch(R"({"status":"ok","data":{"stamp":9000,"refresh":30000,"delay":2500}})");
  // The server time may have run on since the stamp was applied, so it is compared as a lower
  // bound.
  EXPECT_GE(net.rig->utils->GetHelper().GetServerTime(), 9000u);
  EXPECT_EQ(net.rig->session.refreshMs, 30000);
  EXPECT_EQ(net.rig->session.delayMs, 2500);
}

TEST_F(RvsDispatch, BlobsNamedInTheAnswerHearTheirSecondList)
{
  auto owned = std::make_unique<RVS::Context::Blob>();
  // The settings own the blob once it is registered, so the plain pointer is taken before the
  // move.
  RVS::Context::Blob* blob = owned.get();
  ASSERT_TRUE(net.rig->settings.RegisterBlob(std::move(owned)));
  std::vector<std::string> told;
  blob->uploadListenersFirst.Add([&](RVS::Context::Blob*, bool) { told.push_back("first"); });
  blob->uploadListenersSecond.Add([&](RVS::Context::Blob*, bool) { told.push_back("second"); });
  request.sentBlobs = {"Offers"};
  // "Offers" is named, so its second list is told; the 3 is no name and is passed over. The next
  // answer names nothing, and the blob, still listed as sent, hears its first list.
  Dispatch(R"({"status":"ok","data":{"ub":["Offers",3]}})");
  Dispatch(R"({"status":"ok","data":{"ub":[]}})");
  EXPECT_EQ(told, (std::vector<std::string>{"second", "first"}));
}

} // namespace
