#include "RVS/Context/Session.h"

#include "Platform/System/BoundedJson.h"
#include "RVS/Commands/OpenSession.h"
#include "RVS/Context/BaseData.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/SessionConnection.h"
#include "RVS/Context/SessionData.h"
#include "RVS/Context/Settings.h"
#include "RVS/Context/Subscription.h"
#include "RVS/Utils/BackgroundTask.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/PersistentQueue.h"
#include "RVS/Utils/RequestBuilder.h"
#include "RVS/Utils/RequestSender.h"
#include "RVS/Utils/ResponseBuilder.h"
#include "RVS/Utils/StateSaver.h"
#include "RVS/Utils/Utils.h"

#include <nlohmann/json.hpp>

namespace RVS::Context {
namespace {

constexpr char kSubscriptionsKey[] = "player_subscriptions";

// The settings' batch limit, read unsigned: 0 is no limit.
uint32_t BatchLimit(const Settings* settings) { return settings ? uint32_t(settings->batchLimit) : 0; }

} // namespace

Session::Session() = default;

Session::~Session()
{
  // The sender hands its cancelled requests to this session as it goes.
  m_requestSender.reset();
  {
    std::lock_guard hold(m_finishedLock);
    m_finished.clear();
  }
  if (m_backgroundTask)
    m_backgroundTask->StopPlatformTask();
  m_connection.reset();
  m_data.reset();
  m_backgroundTask.reset();
}

void Session::Init(const Object* manager)
{
  Object::Init(manager);
  m_data = std::make_unique<SessionData>(*this);
  m_connection = std::make_unique<SessionConnection>(*this);
  m_backgroundTask = std::make_unique<Utils::BackgroundTask>(this);
  m_backgroundTask->SetListener(m_connection.get());
  if (ManagerI* owner = GetManager())
    owner->GetUpdateListeners().Add([this](float dt) { Update(dt); });
}

SessionDataI& Session::GetData() { return *m_data; }

bool Session::SetState(State state)
{
  if (state == m_state)
    return false;
  m_state = state;
  stateListeners.Notify(state);
  return true;
}

bool Session::Start(const Server* server)
{
  if (m_requestSender) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Start('<red>already started</>')");
    return false;
  }
  m_server = server;
  m_requestSender = std::make_unique<Utils::RequestSender>(this, server ? server->GetUrl() : std::string());
  SetState(Restoring);
  m_requestSender->GetStateSaver().Restore([this] { OnRestored(); });
  return true;
}

void Session::OpenSessionRequest()
{
  Utils::RequestBuilder& builder = GetBuilder();
  m_data->ResetIndex();
  builder.Reset();
  if (auto* openSession = GetManager() ? GetManager()->GetCommand<Commands::OpenSession>() : nullptr)
    builder.GetData().AddCommand(*openSession, nullptr);
  SetState(Connecting);
  Flush(true);
  // The open-session request goes without "pid": the answer names the player.
  builder.playerId.clear();
}

void Session::OnRestored()
{
  OpenSessionRequest();
  senderListeners.Notify(m_requestSender.get());
  const std::string stored = GetUtils() ? GetUtils()->GetValue(kSubscriptionsKey) : std::string();
  if (stored.empty())
    return;
  nlohmann::json subscriptions;
  std::string why;
  if (!Platform::System::ParseBoundedJson(stored, subscriptions, {}, &why))
    Utils::LogThrough(*this, Utils::kWarning, "Stored subscriptions are damaged (%s); dropped", why.c_str());
  if (subscriptions.is_array())
    ApplySubscriptions(subscriptions, true);
}

Utils::RequestBuilder& Session::GetBuilder()
{
  const uint32_t limit = BatchLimit(GetSettings());
  if (m_openBuilder && (limit == 0 || limit > m_openBuilder->GetData().commands.size()))
    return *m_openBuilder;
  auto builder = std::make_unique<Utils::RequestBuilder>(float(m_connection->delayMs) / 1000.0f, this);
  m_openBuilder = builder.get();
  std::lock_guard hold(m_queueLock);
  m_builderQueue.push_back(std::move(builder));
  return *m_openBuilder;
}

bool Session::OpenBuilderHasCommands()
{
  std::lock_guard hold(m_queueLock);
  return m_openBuilder && !m_openBuilder->GetData().commands.empty();
}

bool Session::Flush(bool force)
{
  if (!m_requestSender)
    return false;
  const bool forced = force && GetSettings() && GetSettings()->sandbox && m_connection->keepAliveCountdown > 0.0f;
  bool handed = false;
  std::lock_guard hold(m_queueLock);
  for (auto it = m_builderQueue.begin(); it != m_builderQueue.end();) {
    if ((*it)->GetData().commands.empty()) {
      ++it;
      continue;
    }
    if (it->get() == m_openBuilder)
      m_openBuilder = nullptr;
    if (forced)
      (*it)->force = true;
    m_requestSender->Enqueue(std::move(*it));
    it = m_builderQueue.erase(it);
    handed = true;
  }
  return handed;
}

bool Session::Send(bool force)
{
  if (m_state == Connected && !m_suspended)
    return Flush(force);
  if (m_state == Connected)
    Utils::LogThrough(*this, Utils::kWarning, "Session::Send('<red>Cannot send. Session suspended</>')");
  else
    Utils::LogThrough(*this, Utils::kWarning, "Session::Send('<red>Cannot send. Not connected</>')");
  return false;
}

void Session::Update(float)
{
  DisposeFinished(false);
}

void Session::DisposeFinished(bool invalidate)
{
  // Taken out first: a listener may end another request meanwhile.
  std::vector<std::unique_ptr<Utils::ResponseBuilder>> finished;
  {
    std::lock_guard hold(m_finishedLock);
    finished.swap(m_finished);
  }
  for (auto& answer : finished) {
    if (invalidate)
      answer->valid = false;
    answer->Dispatch();
  }
}

bool Session::HasFinished() const
{
  std::lock_guard hold(m_finishedLock);
  return !m_finished.empty();
}

void Session::AddFinished(std::unique_ptr<Utils::ResponseBuilder> answer)
{
  std::lock_guard hold(m_finishedLock);
  m_finished.push_back(std::move(answer));
}

void Session::Clear()
{
  if (m_state == Clearing) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Clear('<red>Clear already pending</>')");
    return;
  }
  SetState(Clearing);
  Post([this](Object*) {
    Flush(true);
    if (m_requestSender)
      m_requestSender->CancelQueued();
    DisposeFinished(true);
    m_connection->SetPlayerId("", true);
    SetState(Cleared);
  });
}

bool Session::Reopen(bool clearFirst)
{
  if (m_reopenPending) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Reopen('<red>Cannot reopen, already pending..')");
    return false;
  }
  if (!m_requestSender) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Reopen('<green>session not started</>')");
    return false;
  }
  m_reopenPending = true;
  if (m_state == Connecting || m_state == Restoring) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Reopen('<red>Cannot reopen right now.. %s')",
                      m_state == Connecting ? "Connecting" : "Restoring");
    stateListeners.Add(
      [this, clearFirst](State) {
        if (!m_reopenPending)
          return;
        Post([this, clearFirst](Object*) {
          m_reopenPending = false;
          Utils::LogThrough(*this, Utils::kWarning, "Session::Reopen('<red>Try reopen again..</>')");
          Reopen(clearFirst);
        });
      },
      true);
    return false;
  }
  if (clearFirst)
    Clear();
  Post([this, clearFirst](Object*) {
    if (!m_reopenPending)
      return;
    m_reopenPending = false;
    if (!clearFirst)
      Flush(true);
    OpenSessionRequest();
  });
  return true;
}

bool Session::Stop()
{
  if (m_reopenPending) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Stop('<red>Cannot stop, reopen pending..')");
    return false;
  }
  if (!m_requestSender) {
    Utils::LogThrough(*this, Utils::kWarning, "Session::Stop('<red>not started</>')");
    return false;
  }
  Clear();
  Post([this](Object*) {
    SetState(Stopped);
    if (m_requestSender) {
      m_requestSender->GetStateSaver().Clear();
      m_requestSender.reset();
    }
  });
  return true;
}

void Session::ApplySubscriptions(const nlohmann::json& value, bool restored)
{
  if (GetUtils())
    GetUtils()->SetValue(kSubscriptionsKey, value.dump());
  if (!value.is_array() && !value.is_object())
    return;
  size_t index = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++index) {
    const std::string key = value.is_array() ? std::to_string(index) : it.key();
    m_subscriptions.erase(key);
    // A subscription that does not read as one is left out; the others stay.
    std::unique_ptr<Subscription> subscription = BuildRecord<Subscription>("subscription", key, this, *it);
    if (!subscription)
      continue;
    Subscription* held = (m_subscriptions[key] = std::move(subscription)).get();
    subscriptionListeners.Notify(held, restored);
  }
}

std::string Session::GetPlayerId(bool fromStorage) const
{
  std::string id = m_connection ? m_connection->playerId : std::string();
  if (id.empty() && fromStorage && GetUtils())
    id = GetUtils()->GetValue(kPlayerIdKey);
  return id;
}

std::string Session::GetPreviousPlayerId() const
{
  return m_connection ? m_connection->previousPlayerId : std::string();
}

void Session::SetBlob(Blob& blob) { GetBuilder().SetBlob(blob); }

void Session::QueuePlayerData(const std::string& key, const std::string& value)
{
  if (m_requestSender)
    m_requestSender->GetPlayerDataQueue().Add(key, value);
}

void Session::SetRefreshMs(int64_t milliseconds) { m_connection->refreshMs = milliseconds; }

void Session::SetDelayMs(int64_t milliseconds) { m_connection->delayMs = milliseconds; }

} // namespace RVS::Context
