#pragma once
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "RVS/Context/DLCI.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/Object.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/ListenerList.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/Utils.h"
#include "Tests/Common/FatalCatcher.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Stand-ins for the manager and the session, which the backend objects reach
// through their references.
class RvsFakeManager : public RVS::Object, public RVS::ManagerI {
public:
  void Post(Task task) override { m_tasks.Add(std::move(task), true); }
  // The manager's update: runs what was posted before it.
  void Update() { m_tasks.Notify(this); }
  // A frame: the update list, then the posted tasks.
  void Update(float dt)
  {
    updateListeners.Notify(dt);
    Update();
  }
  size_t PendingTasks() const { return m_tasks.Count(); }
  // Records the command and its body; never sends.
  bool Send(RVS::Commands::BaseCommand& command, const nlohmann::json* body, bool now) override
  {
    sends.push_back({&command, body ? *body : nlohmann::json(), now});
    return false;
  }
  std::vector<RVS::Commands::BaseCommand*> GetCommandList() const override { return commands; }
  std::vector<RVS::Modules::BaseModule*> GetModuleList() const override { return modules; }
  RVS::Utils::ListenerList<float>& GetUpdateListeners() override { return updateListeners; }
  RVS::Utils::ListenerList<>& GetPauseListeners() override { return pauseListeners; }
  RVS::Utils::ListenerList<>& GetResumeListeners() override { return resumeListeners; }
  bool IsPaused() const override { return paused; }

  struct SentCommand {
    RVS::Commands::BaseCommand* command;
    nlohmann::json body;
    bool now;
  };
  std::vector<SentCommand> sends;
  std::vector<RVS::Commands::BaseCommand*> commands;
  std::vector<RVS::Modules::BaseModule*> modules;
  RVS::Utils::ListenerList<float> updateListeners;
  RVS::Utils::ListenerList<> pauseListeners;
  RVS::Utils::ListenerList<> resumeListeners;
  bool paused = false;

private:
  RVS::Utils::ListenerList<RVS::Object*> m_tasks;
};

class RvsFakeSessionData : public RVS::Context::SessionDataI {
public:
  const std::string& GetSessionId() const override { return sessionId; }
  void CommitActiveTime() override
  {
    const uint64_t whole = uint64_t(activeSeconds * 1000.0f);
    activeTimeMs += whole;
    activeSeconds -= float(whole) / 1000.0f;
  }
  float GetActiveSeconds() const override { return activeSeconds; }
  uint64_t GetActiveTimeMs() const override { return activeTimeMs; }
  int32_t GetPauses() const override { return pauses; }
  uint64_t GetRequestIndex() const override { return requestIndex; }
  void IncrementIndex() override { ++requestIndex; }

  std::string sessionId;
  float activeSeconds = 0.0f;
  uint64_t activeTimeMs = 0;
  int32_t pauses = 0;
  uint64_t requestIndex = 0;
};

class RvsFakeSession : public RVS::Context::SessionI {
public:
  State GetState() const override { return state; }
  bool IsSuspended() const override { return suspended; }
  void SetSuspended(bool value) override { suspended = value; }
  std::string GetPlayerId(bool) const override { return playerId; }
  std::string GetPreviousPlayerId() const override { return previousPlayerId; }
  RVS::Utils::RequestSender* GetRequestSender() override { return sender; }
  RVS::Context::SessionDataI& GetData() override { return data; }
  bool HasFinished() const override { return !finished.empty(); }
  void AddFinished(std::unique_ptr<RVS::Utils::ResponseBuilder> answer) override
  {
    finished.push_back(std::move(answer));
  }
  void Clear() override { ++clears; }
  int32_t GetEnvironment() const override { return environment; }
  void SetEnvironment(int32_t code) override { environment = code; }
  RVS::Utils::ListenerList<int32_t, int32_t>& GetEnvironmentListeners() override { return environmentListeners; }
  void ApplySubscriptions(const nlohmann::json& value, bool restored) override
  {
    subscriptions.push_back({value, restored});
  }
  void SetRefreshMs(int64_t milliseconds) override { refreshMs = milliseconds; }
  void SetDelayMs(int64_t milliseconds) override { delayMs = milliseconds; }
  const RVS::Context::Server* GetServer() const override { return server; }
  // The session's update: dispatches and drops what has finished.
  void DispatchFinished()
  {
    auto answers = std::move(finished);
    finished.clear();
    for (auto& answer : answers)
      answer->Dispatch();
  }

  State state = Connected;
  bool suspended = false;
  std::string playerId;
  std::string previousPlayerId;
  RVS::Utils::RequestSender* sender = nullptr;
  RvsFakeSessionData data;
  std::vector<std::unique_ptr<RVS::Utils::ResponseBuilder>> finished;
  int clears = 0;
  int32_t environment = kNoEnvironment;
  RVS::Utils::ListenerList<int32_t, int32_t> environmentListeners;
  std::vector<std::pair<nlohmann::json, bool>> subscriptions;
  int64_t refreshMs = 120000;
  int64_t delayMs = 0;
  const RVS::Context::Server* server = nullptr;

  bool Reopen() override
  {
    ++reopens;
    return reopenAnswer;
  }
  void SetBlob(RVS::Context::Blob& blob) override { blobsSent.push_back(&blob); }
  void QueuePlayerData(const std::string& key, const std::string& value) override
  {
    playerData.emplace_back(key, value);
  }

  bool reopenAnswer = true;
  int reopens = 0;
  std::vector<RVS::Context::Blob*> blobsSent;
  std::vector<std::pair<std::string, std::string>> playerData;
};

// A data folder of the test's own, a connection, and the central objects
// tied together as the manager ties them.
class RvsClientRig {
public:
  explicit RvsClientRig(bool withSession = true)
  {
    Platform::System::SetDataFolder(MakeTestDir("rvs-data") + "/");
    Platform::System::FixInternetConnectionProfile(
      Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    utils = std::make_unique<RVS::Utils::Utils>();
    references.manager = &manager;
    references.settings = &settings;
    references.session = withSession ? &session : nullptr;
    references.utils = utils.get();
    references.console = &console;
    for (RVS::Object* object : {static_cast<RVS::Object*>(&manager), static_cast<RVS::Object*>(&settings),
                                static_cast<RVS::Object*>(utils.get()), static_cast<RVS::Object*>(&console)})
      object->SetReferences(references);
  }
  ~RvsClientRig()
  {
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetDataFolder("");
  }

  RvsFakeManager manager;
  RvsFakeSession session;
  RVS::Context::Settings settings;
  RVS::Utils::BaseConsole console;
  std::unique_ptr<RVS::Utils::Utils> utils;
  RVS::Object::References references;
};
