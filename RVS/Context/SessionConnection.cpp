#include "RVS/Context/SessionConnection.h"

#include "RVS/Commands/CloseSession.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Commands/Refresh.h"
#include "RVS/Context/Error.h"
#include "RVS/Context/Session.h"
#include "RVS/Context/SessionData.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/ResponseData.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace RVS::Context {
namespace {

constexpr char kPreviousPlayerIdKey[] = "RVS::SESSION::OLD_PID";
constexpr char kBasic[] = "basic";

// The text of a member; empty, with a warning, when it is of another type.
std::string TextOf(const Object& source, const nlohmann::json& object, const char* key)
{
  const auto found = object.find(key);
  if (found == object.end() || found->is_null())
    return {};
  if (!found->is_string()) {
    Utils::LogThrough(source, Utils::kWarning, "SessionConnection: \"%s\" of another type is ignored", key);
    return {};
  }
  return found->get<std::string>();
}

bool ReconnectsAtOnce(int32_t code) { return code == 1000 || code == 1003 || code == 1012 || code == 1013; }

} // namespace

bool IsValidAnswer(const Utils::ResponseData& answer) { return !answer.owner || answer.owner->valid; }

SessionConnection::SessionConnection(Session& session) : m_session(session)
{
  Init(&session);
  reconnectCountdown = float(reconnectDelayMs) / 1000.0f;
  previousPlayerId = GetUtils() ? GetUtils()->GetValue(kPreviousPlayerIdKey) : std::string();
  std::weak_ptr<int> alive = m_alive;
  if (ManagerI* manager = GetManager()) {
    manager->GetUpdateListeners().Add([this, alive](float dt) {
      if (!alive.expired())
        Update(dt);
    });
    manager->GetPauseListeners().Add([this, alive] {
      if (!alive.expired())
        OnPause();
    });
    manager->GetResumeListeners().Add([this, alive] {
      if (!alive.expired())
        OnResume();
    });
    if (auto* openSession = manager->GetCommand<Commands::OpenSession>())
      openSession->successListeners.Add([this, alive](Utils::ResponseData* answer) {
        if (!alive.expired())
          OnOpenSession(*answer);
      });
  }
  if (GetUtils())
    GetUtils()->GetHelper().GetConnectivityListeners().Add([this, alive](bool online) {
      if (!alive.expired())
        OnNetworkChanged(online);
    });
  session.senderListeners.Add([this, alive](Utils::RequestSender* sender) {
    if (!alive.expired() && sender)
      OnSenderCreated(*sender);
  });
}

int64_t SessionConnection::ServerTime() const
{
  return GetUtils() ? int64_t(GetUtils()->GetHelper().GetServerTime()) : 0;
}

void SessionConnection::OnSenderCreated(Utils::RequestSender& sender)
{
  std::weak_ptr<int> alive = m_alive;
  sender.successListeners.Add([this, alive](Utils::ResponseData* answer) {
    if (!alive.expired())
      OnRequestDone(*answer);
  });
  sender.failureListeners.Add([this, alive](Utils::ResponseData* answer, Error* error) {
    if (!alive.expired())
      OnRequestFailed(*answer, *error);
  });
}

void SessionConnection::OnRequestDone(const Utils::ResponseData& answer)
{
  if (!IsValidAnswer(answer))
    return;
  keepAliveCountdown = float(refreshMs) / 1000.0f * 1.5f;
  lastAnswerTime = ServerTime();
}

void SessionConnection::OnOpenSession(const Utils::ResponseData& answer)
{
  if (!IsValidAnswer(answer) || !answer.data.is_object())
    return;
  const nlohmann::json& data = answer.data;
  Settings* settings = GetSettings();
  if (settings) {
    settings->SetSandbox(data.contains("sandbox"));
    if (data.contains("nick") && !data["nick"].is_null())
      settings->nickName = TextOf(*this, data, "nick");
    if (settings->GetFacebookIdState() != Settings::kIdEmpty && data.contains("fbid") && !data["fbid"].is_null())
      settings->SetFacebookId(TextOf(*this, data, "fbid"), false);
  }
  if (data.contains("sid") && !data["sid"].is_null()) {
    SetPlayerId(TextOf(*this, data, "pid"), false);
    if (!confirmedPlayerId.empty() && confirmedPlayerId != playerId)
      m_session.SetState(Session::Cleared);
    m_session.SetSuspended(false);
    m_session.GetSessionData().OnOpenSession(answer);
    m_session.SetState(Session::Connected);
    confirmedPlayerId = playerId;
    return;
  }
  m_session.SetState(Session::Disconnected);
  reconnectCountdown = float(reconnectDelayMs) / 1000.0f;
}

void SessionConnection::OnRequestFailed(const Utils::ResponseData& answer, const Error& error)
{
  // A failure the sender tries again is not the request's end.
  if (!IsValidAnswer(answer) || (answer.owner && answer.owner->retryFollows))
    return;
  lastAnswerTime = ServerTime();
  if (error.domain == kBasic)
    HandleBasicError(error);
  else
    HandleError(error);
}

void SessionConnection::HandleBasicError(const Error& error)
{
  if (error.code == 1009) {
    lastErrorCode = 1009;
    HandleError(error);
  } else if (error.code == 1011) {
    lastErrorCode = 1011;
    m_session.SetState(Session::Disconnected);
    const nlohmann::json& source = error.GetJson();
    if (source.is_object() && source.contains("sessEndsIn") && !source["sessEndsIn"].is_null()) {
      if (source["sessEndsIn"].is_number())
        reconnectCountdown = float(source["sessEndsIn"].get<double>() / 1000.0);
      else
        Utils::LogThrough(*this, Utils::kWarning, "SessionConnection: \"sessEndsIn\" of another type is ignored");
    }
    if (GetListener())
      GetListener()->OnSessionExpired();
  } else {
    HandleError(error);
  }
}

void SessionConnection::HandleError(const Error& error)
{
  const bool connected = m_session.GetState() == Session::Connected;
  if (error.IsSessionError() && connected)
    m_session.Clear();
  else if (connected)
    return;
  const bool basic = error.domain == kBasic;
  lastErrorCode = basic ? error.code : 0;
  SetPlayerId("", true);
  reconnectCountdown = float(reconnectDelayMs) / 1000.0f;
  const bool atOnce = basic && ReconnectsAtOnce(error.code);
  Post([this, alive = std::weak_ptr<int>(m_alive), atOnce](Object*) {
    if (alive.expired())
      return;
    m_session.SetState(Session::Disconnected);
    if (atOnce)
      reconnectCountdown = 0.0f;
  });
}

void SessionConnection::Update(float dt)
{
  switch (m_session.GetState()) {
  case Session::Connected:
    if (m_session.IsSuspended()) {
      m_session.SetSuspended(false);
      KeepAlive();
    }
    if (keepAliveCountdown >= 0.0f) {
      keepAliveCountdown -= dt;
      if (keepAliveCountdown < 0.0f)
        KeepAlive();
    }
    break;
  case Session::Disconnected:
    if (reconnectCountdown > 0.0f)
      reconnectCountdown -= dt;
    else
      m_session.Reopen(lastErrorCode == 1011);
    break;
  default:
    break;
  }
}

void SessionConnection::KeepAlive()
{
  keepAliveCountdown = -1.0f;
  m_session.Send(true);
  Utils::RequestSender* sender = m_session.GetRequestSender();
  if (sender && !sender->HasCurrentRequest() && !sender->HasQueued() && GetManager())
    if (auto* refresh = GetManager()->GetCommand<Commands::Refresh>())
      refresh->Send(true);
}

void SessionConnection::OnNetworkChanged(bool online)
{
  if (!online)
    return;
  if (m_session.GetState() == Session::Connected)
    keepAliveCountdown = 0.0f;
  else if (m_session.GetState() == Session::Disconnected && lastErrorCode != 1009 && lastErrorCode != 1011)
    m_session.Reopen(true);
}

float SessionConnection::SinceLastAnswerDelay() const
{
  return std::clamp(5.0f - float(ServerTime() - lastAnswerTime) / 1000.0f, 0.0f, 5.0f);
}

void SessionConnection::OnPause()
{
  if (m_session.GetState() != Session::Connected)
    return;
  float delay = SinceLastAnswerDelay();
  Utils::RequestSender* sender = m_session.GetRequestSender();
  const bool waiting = m_session.OpenBuilderHasCommands() || (sender && sender->HasQueued());
  if (waiting && !(sender && sender->HasCurrentRequest()))
    delay = 0.0f;
  Utils::BackgroundTask& task = m_session.GetBackgroundTask();
  task.SetDelay(uint64_t(delay * 1000.0f));
  task.StartPlatformTask();
}

void SessionConnection::OnBackgroundTaskEnd()
{
  Utils::RequestSender* sender = m_session.GetRequestSender();
  if (!GetUtils() || !GetUtils()->GetHelper().IsOnline() || m_session.GetState() != Session::Connected ||
      m_session.IsReopenPending() || !sender || sender->HasCurrentRequest())
    return;
  keepAliveCountdown = 0.0f;
  if (auto* closeSession = GetManager() ? GetManager()->GetCommand<Commands::CloseSession>() : nullptr)
    closeSession->Send(true);
  // The request leaves now, before the application is suspended.
  sender->Update(0.0f);
}

void SessionConnection::OnResume()
{
  switch (m_session.GetState()) {
  case Session::Connected:
    m_session.GetBackgroundTask().StopPlatformTask();
    break;
  case Session::Disconnected:
    if (lastErrorCode == 1009 || lastErrorCode == 1011)
      reconnectCountdown = std::trunc(SinceLastAnswerDelay());
    else
      reconnectCountdown = float(std::min(int64_t(reconnectCountdown) * 1000, int64_t(5000))) / 1000.0f;
    break;
  default:
    break;
  }
}

void SessionConnection::SetPlayerId(const std::string& id, bool confirm)
{
  playerId = id;
  if (confirm)
    confirmedPlayerId = playerId;
  if (id.empty())
    return;
  if (GetUtils())
    GetUtils()->SetValue(kPlayerIdKey, id);
  const int32_t relation = previousPlayerId.empty() ? 0 : previousPlayerId == id ? 1 : 2;
  m_session.playerIdListeners.Notify(relation, id);
  previousPlayerId = id;
  if (GetUtils())
    GetUtils()->SetValue(kPreviousPlayerIdKey, previousPlayerId);
}

} // namespace RVS::Context
