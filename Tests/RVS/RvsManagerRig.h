#pragma once
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/Session.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"
#include "RVS/ManagerListener.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/Utils.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HttpTestServer.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the owner of a manager hears.
struct RvsManagerHeard : RVS::ManagerListener {
  void OnUpdateData(RVS::Commands::BaseCommand* command, const nlohmann::json& updateData, bool changed) override
  {
    updates.push_back({command, updateData, changed});
  }
  void OnSessionExpired() override { ++expired; }

  struct Update {
    RVS::Commands::BaseCommand* command;
    nlohmann::json value;
    bool sessionChanged;
  };
  std::vector<Update> updates;
  int expired = 0;
};

// A whole manager against a loopback backend that signs its answers, on the
// test's own wall clock (milliseconds) and data folder. The backend answers
// open-session with the rig's "sid" and "pid" and every request with the
// clock as "stamp", unless a test answers for it.
class RvsManagerRig {
public:
  static constexpr char kKey[] = "app-key";
  // The answer's "data" for an envelope, or none for the rig's own.
  using Answerer = std::function<std::optional<nlohmann::json>(const nlohmann::json& envelope)>;

  RvsManagerRig()
  {
    Platform::System::SetDataFolder(MakeTestDir("rvs-manager") + "/");
    Platform::System::FixInternetConnectionProfile(
      Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    Platform::System::SetWallClockSource([this] { return int64_t(clockMs.load()) * 1000; });
    manager = std::make_unique<RVS::Manager>(&heard);
    manager->GetSettings()->applicationKey = kKey;
    manager->GetConsole()->SetLevel(RVS::Utils::kWarning);
    manager->GetConsole()->SetOutput([this](int, const char* text) {
      std::lock_guard hold(lock);
      lines.emplace_back(text);
      return true;
    });
    // The companion's first network report.
    Platform::Companion::RunHandlers();
    manager->GetUtils()->UpdateNetworkState();
    address.host = "127.0.0.1";
    address.port = int32_t(http.Port());
    address.path = "rvs";
    address.secure = false;
    http.SetScript([this](const HttpServedRequest& request) { return Serve(request); });
  }
  ~RvsManagerRig()
  {
    // A test that failed may leave requests and downloads under way: they
    // end here, while the manager can still hear them.
    http.Stop();
    SettleCompanionRequests();
    SettleCompanionDownloads();
    manager.reset();
    Platform::System::SetWallClockSource(nullptr);
    Platform::System::UnfixInternetConnectionProfile();
    Platform::System::SetDataFolder("");
  }

  RVS::Context::Session& Session() { return manager->GetSessionObject(); }
  RVS::Context::SessionI::State State() { return Session().GetState(); }
  // Frames without time passing until the condition holds.
  bool RunUntil(const std::function<bool()>& done)
  {
    return PumpCompanionUntil([&] {
      manager->Update(0.0f);
      return done();
    });
  }
  bool Connect()
  {
    return manager->Start(&address) && RunUntil([this] { return State() == RVS::Context::SessionI::Connected; });
  }
  // Until every request sent has its answer dispatched.
  bool Settle()
  {
    return RunUntil([this] {
      RVS::Utils::RequestSender* sender = Session().GetRequestSender();
      return !sender || (!sender->HasCurrentRequest() && !sender->HasQueued() && !Session().HasFinished());
    });
  }
  void SetAnswerer(Answerer answerer)
  {
    std::lock_guard hold(lock);
    m_answerer = std::move(answerer);
  }
  std::vector<nlohmann::json> Envelopes() const
  {
    std::vector<nlohmann::json> envelopes;
    for (const HttpServedRequest& served : http.Requests())
      envelopes.push_back(nlohmann::json::parse(served.body));
    return envelopes;
  }
  // The "cmd" of each request the backend received.
  std::vector<std::string> Commands() const
  {
    std::vector<std::string> names;
    for (const nlohmann::json& envelope : Envelopes())
      names.push_back(envelope["cmd"]);
    return names;
  }
  bool Logged(const std::string& text)
  {
    std::lock_guard hold(lock);
    for (const std::string& line : lines)
      if (line == text)
        return true;
    return false;
  }
  size_t CountLogged(const std::string& text)
  {
    std::lock_guard hold(lock);
    size_t count = 0;
    for (const std::string& line : lines)
      count += line == text;
    return count;
  }

  std::atomic<uint64_t> clockMs{1700000000000};
  std::string sessionId = "s-1";
  std::string playerId = "p-1";
  RvsManagerHeard heard;
  HttpTestServer http;
  RVS::Context::Server address;
  std::unique_ptr<RVS::Manager> manager;
  std::mutex lock;
  std::vector<std::string> lines;

private:
  HttpScriptedAnswer Serve(const HttpServedRequest& request)
  {
    const nlohmann::json envelope = nlohmann::json::parse(request.body, nullptr, false);
    std::optional<nlohmann::json> data;
    {
      std::lock_guard hold(lock);
      if (m_answerer && !envelope.is_discarded())
        data = m_answerer(envelope);
      if (!data) {
        data = nlohmann::json::object();
        const std::string names = envelope.is_discarded() ? std::string() : envelope.value("cmd", std::string());
        if (names.rfind("open-session", 0) == 0)
          *data = {{"sid", sessionId}, {"pid", playerId}};
      }
    }
    if (!data->contains("stamp"))
      (*data)["stamp"] = clockMs.load();
    HttpScriptedAnswer answer;
    answer.body = nlohmann::json{{"status", "ok"}, {"data", *data}}.dump();
    answer.headers = {{Platform::Companion::kResponseDigestHeader, Platform::Companion::Sha256Hex(kKey + answer.body)}};
    return answer;
  }

  Answerer m_answerer;
};
