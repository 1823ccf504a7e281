/*
 * Hands each input to a request sender as the body of a correctly signed success answer and runs
 * whatever that answer sets off. One client, made on the first input, keeps the settings,
 * commands, blob and session for the whole run, while the sender lives for a single input.
 * Finished answers collect in the session until DispatchFinished runs them, and tasks posted to
 * the manager wait until the end of the input. State held by the client, such as the environment
 * code, therefore carries over from one input to the next.
 */
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "RVS/Commands/Buy.h"
#include "RVS/Commands/RegisterLeaderboard.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/ListenerList.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/Utils.h"
#include "Tests/Fuzz/Support/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Backend answer bodies, signed as the server signs them, through the
// request sender's answer checks and the dispatch to the session, the
// sender's and the commands' listeners and the blobs. Each input gets a
// sender of its own with one request in flight; the transport's own result
// (offline, so no byte leaves the machine) is drained before the next one.
namespace {

// Used twice, as the settings' application key and as the prefix of the signed text. The two must
// agree, or the body would stop at the signature check.
constexpr char kAnswerKey[] = "fuzz-key";

class AnswerManager : public RVS::Object, public RVS::ManagerI {
public:
  // Holds the task instead of running it; the list is notified at the end of the input, after the
  // sender is gone.
  void Post(Task task) override { tasks.Add(std::move(task), true); }
  // Refuses every command, so a listener that tries to send one through the manager starts no
  // further request.
  bool Send(RVS::Commands::BaseCommand&, const nlohmann::json*, bool) override { return false; }
  std::vector<RVS::Commands::BaseCommand*> GetCommandList() const override { return commands; }
  std::vector<RVS::Modules::BaseModule*> GetModuleList() const override { return {}; }
  RVS::Utils::ListenerList<float>& GetUpdateListeners() override { return updates; }
  RVS::Utils::ListenerList<>& GetPauseListeners() override { return pauses; }
  RVS::Utils::ListenerList<>& GetResumeListeners() override { return resumes; }
  bool IsPaused() const override { return false; }

  // Borrowed pointers to the command members of AnswerClient, set once in its constructor.
  std::vector<RVS::Commands::BaseCommand*> commands;
  RVS::Utils::ListenerList<RVS::Object*> tasks;
  RVS::Utils::ListenerList<float> updates;
  RVS::Utils::ListenerList<> pauses;
  RVS::Utils::ListenerList<> resumes;
};

class AnswerSessionData : public RVS::Context::SessionDataI {
public:
  const std::string& GetSessionId() const override { return m_id; }
  void CommitActiveTime() override {}
  float GetActiveSeconds() const override { return 0.0f; }
  uint64_t GetActiveTimeMs() const override { return 0; }
  int32_t GetPauses() const override { return 0; }
  uint64_t GetRequestIndex() const override { return m_index; }
  void IncrementIndex() override { ++m_index; }

private:
  std::string m_id = "fuzz-session";
  // Not reset between inputs, so the request index counts on through the run.
  uint64_t m_index = 0;
};

class AnswerSession : public RVS::Context::SessionI {
public:
  bool Reopen() override { return false; }
  void SetBlob(RVS::Context::Blob&) override {}
  void QueuePlayerData(const std::string&, const std::string&) override {}
  // Together with the ignored setters, this keeps the session connected and active whatever an
  // earlier answer asked for.
  State GetState() const override { return Connected; }
  bool IsSuspended() const override { return false; }
  void SetSuspended(bool) override {}
  std::string GetPlayerId(bool) const override { return "fuzz-player"; }
  std::string GetPreviousPlayerId() const override { return {}; }
  RVS::Utils::RequestSender* GetRequestSender() override { return sender; }
  RVS::Context::SessionDataI& GetData() override { return data; }
  bool HasFinished() const override { return !finished.empty(); }
  // Takes ownership and only stores the answer; nothing is dispatched from inside the sender's
  // call.
  void AddFinished(std::unique_ptr<RVS::Utils::ResponseBuilder> answer) override
  {
    finished.push_back(std::move(answer));
  }
  void Clear() override {}
  int32_t GetEnvironment() const override { return environment; }
  // Stores the code without notifying the environment listeners.
  void SetEnvironment(int32_t code) override { environment = code; }
  RVS::Utils::ListenerList<int32_t, int32_t>& GetEnvironmentListeners() override { return environments; }
  void ApplySubscriptions(const nlohmann::json&, bool) override {}
  void SetRefreshMs(int64_t) override {}
  void SetDelayMs(int64_t) override {}

  // Borrowed: points to the sender of the current input and is null between inputs.
  RVS::Utils::RequestSender* sender = nullptr;
  AnswerSessionData data;
  std::vector<std::unique_ptr<RVS::Utils::ResponseBuilder>> finished;
  int32_t environment = kNoEnvironment;
  RVS::Utils::ListenerList<int32_t, int32_t> environments;
};

// Wires the stubs and the real commands together once. The references hold addresses of its own
// members, so an instance must stay where it was built.
struct AnswerClient {
  AnswerClient()
  {
    Platform::System::SetDataFolder(Fuzz::FolderOnDisk());
    Platform::System::FixInternetConnectionProfile(std::nullopt);
    utils = std::make_unique<RVS::Utils::Utils>();
    RVS::Object::References references;
    references.manager = &manager;
    references.settings = &settings;
    references.session = &session;
    references.utils = utils.get();
    references.console = &console;
    // The casts give the braced list a single element type.
    for (RVS::Object* object : {static_cast<RVS::Object*>(&manager), static_cast<RVS::Object*>(&settings),
                                static_cast<RVS::Object*>(utils.get()), static_cast<RVS::Object*>(&console),
                                static_cast<RVS::Object*>(&buy), static_cast<RVS::Object*>(&registration)})
      object->SetReferences(references);
    registration.Init(&settings);
    manager.commands = {&buy, &registration};
    settings.applicationKey = kAnswerKey;
    // The settings own the blob; the fuzz target looks it up as "Offers" for each request.
    settings.RegisterBlob(std::make_unique<RVS::Context::Blob>());
    // Errors of every answer would fill the output.
    console.SetOutput([](int, const char*) { return true; });
  }

  AnswerManager manager;
  AnswerSession session;
  RVS::Context::Settings settings;
  RVS::Utils::BaseConsole console;
  // Held by pointer so that it is built in the constructor body, after the data folder and
  // connection profile are set. A plain member would be built before both.
  std::unique_ptr<RVS::Utils::Utils> utils;
  RVS::Commands::Buy buy;
  RVS::Commands::RegisterLeaderboard registration;
};

// Takes the whole list out before dispatching, so an answer added during a dispatch goes into the
// emptied vector and cannot disturb the loop. Such an answer waits for the next call.
void DispatchFinished(AnswerSession& session)
{
  auto answers = std::move(session.finished);
  session.finished.clear();
  for (auto& answer : answers)
    answer->Dispatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static AnswerClient client;
  const std::string body(reinterpret_cast<const char*>(data), size);
  {
    RVS::Utils::RequestSender sender(&client.settings, "http://127.0.0.1:9/rvs");
    client.session.sender = &sender;
    auto builder = std::make_unique<RVS::Utils::RequestBuilder>(0.0f, &client.settings);
    // Both commands travel in one request, so a single answer can speak to either.
    builder->GetData().AddCommand(client.buy, nullptr);
    builder->GetData().AddCommand(client.registration, nullptr);
    builder->SetBlob(*client.settings.FindBlob("Offers"));
    sender.Enqueue(std::move(builder));
    // No time passes here; the update is what puts the queued request in flight before its answer
    // is handed in.
    sender.Update(0.0f);
    sender.OnRequestSucceeded(body, Platform::Companion::Sha256Hex(kAnswerKey + body));
    DispatchFinished(client.session);
    // The drain stays inside this block so that the transport's own result arrives while the
    // sender still exists, and not during the next input.
    while (Platform::Companion::RequestCSharp::InFlight() != 0)
      Platform::Companion::RunHandlers();
    DispatchFinished(client.session);
  }
  client.session.sender = nullptr;
  // Picks up anything still in the list once the sender is destroyed and the session no longer
  // points to it.
  DispatchFinished(client.session);
  client.manager.tasks.Notify(&client.manager);
  return 0;
}
