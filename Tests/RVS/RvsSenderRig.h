#pragma once
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/RVS/RvsFakes.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A client rig whose session talks through a request sender to a loopback
// backend that signs its answers as the real one does. The wall clock is the
// test's own, in milliseconds.
class RvsSenderRig {
public:
  static constexpr char kKey[] = "app-key";

  RvsSenderRig()
  {
    Platform::System::SetWallClockSource([this] { return int64_t(clockMs) * 1000; });
    rig = std::make_unique<RvsClientRig>();
    rig->settings.applicationKey = kKey;
    rig->session.playerId = "player-1";
    // The first network report makes the client online.
    Platform::Companion::RunHandlers();
    rig->utils->UpdateNetworkState();
    server.SetScript([this](const HttpServedRequest&) {
      std::lock_guard hold(answerLock);
      HttpScriptedAnswer answer = nextAnswer;
      if (!answer.stall && signAnswers)
        answer.headers = {{Platform::Companion::kResponseDigestHeader, Platform::Companion::Sha256Hex(kKey + answer.body)}};
      return answer;
    });
  }
  ~RvsSenderRig()
  {
    // A test that failed may leave a request under way: it ends here, while
    // its sender can still hear it.
    server.Stop();
    SettleCompanionRequests();
    sender.reset();
    rig.reset();
    Platform::System::SetWallClockSource(nullptr);
  }

  void StartSender()
  {
    sender = std::make_unique<RVS::Utils::RequestSender>(&rig->settings, server.Url("rvs"));
    rig->session.sender = sender.get();
  }
  // Waits for the companion's network report to reach the client.
  bool SetOnline(bool online)
  {
    if (online)
      Platform::System::FixInternetConnectionProfile(
        Platform::System::ConnectionProfile{Platform::System::NetworkConnectivityLevel::InternetAccess});
    else
      Platform::System::FixInternetConnectionProfile(std::nullopt);
    return PumpCompanionUntil([this, online] {
      rig->utils->UpdateNetworkState();
      return rig->utils->GetHelper().IsOnline() == online;
    });
  }
  void Answer(const std::string& body)
  {
    std::lock_guard hold(answerLock);
    nextAnswer = HttpScriptedAnswer();
    nextAnswer.body = body;
  }
  void Stall()
  {
    std::lock_guard hold(answerLock);
    nextAnswer = HttpScriptedAnswer();
    nextAnswer.stall = true;
  }
  // A builder of the rig's context with the given command data.
  std::unique_ptr<RVS::Utils::RequestBuilder> Builder(float delay = 0.0f)
  {
    return std::make_unique<RVS::Utils::RequestBuilder>(delay, &rig->settings);
  }
  // One manager frame, then the companion's results until the request ends.
  bool SendAndSettle()
  {
    rig->manager.Update(0.0f);
    return PumpCompanionUntil([this] { return !sender->HasCurrentRequest(); });
  }
  // The envelopes the backend received.
  std::vector<nlohmann::json> Envelopes() const
  {
    std::vector<nlohmann::json> envelopes;
    for (const HttpServedRequest& served : server.Requests())
      envelopes.push_back(nlohmann::json::parse(served.body));
    return envelopes;
  }

  uint64_t clockMs = 1700000000000;
  std::unique_ptr<RvsClientRig> rig;
  HttpTestServer server;
  std::unique_ptr<RVS::Utils::RequestSender> sender;
  bool signAnswers = true;

private:
  std::mutex answerLock;
  HttpScriptedAnswer nextAnswer;
};
