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
#include "RVS/Utils/Utils.h"
#include "Tests/Common/FatalCatcher.h"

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
  size_t PendingTasks() const { return m_tasks.Count(); }

private:
  RVS::Utils::ListenerList<RVS::Object*> m_tasks;
};

class RvsFakeSession : public RVS::Context::SessionI {
public:
  bool IsConnected() const override { return connected; }
  bool IsStopped() const override { return stopped; }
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

  bool connected = false;
  bool stopped = false;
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
