#pragma once
#include "RVS/Context/SessionI.h"
#include "RVS/Object.h"
#include "RVS/Utils/ListenerList.h"

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RVS::Utils {
class BackgroundTask;
class RequestBuilder;
} // namespace RVS::Utils

namespace RVS::Context {

class SessionConnection;
class SessionData;
class Subscription;

// The client's connection state with the backend: starts on a server,
// restores the request saved by the previous run, opens the session, queues
// the builders that carry commands to the request sender, disposes of
// finished requests and keeps the player's subscriptions. Game thread only,
// except the finished list and the builder queue, which the sender reaches
// under their locks.
class Session : public Object, public SessionI {
public:
  Session();
  ~Session() override;

  // Creates the data, the connection and the background task and joins the
  // manager's update list.
  void Init(const Object* manager) override;

  bool Start(const Server* server);
  bool Stop();
  bool Reopen() override { return Reopen(false); }
  bool Reopen(bool clearFirst);
  void Clear() override;
  // Hands the builders with commands to the sender; true when this did.
  bool Send(bool force);
  bool Flush(bool force);
  // The builder that takes new commands; a full one is replaced by a new
  // one queued behind it.
  Utils::RequestBuilder& GetBuilder();
  // True when the state changed; the state listeners are told then.
  bool SetState(State state);
  bool IsReopenPending() const { return m_reopenPending; }

  State GetState() const override { return m_state; }
  bool IsSuspended() const override { return m_suspended; }
  void SetSuspended(bool suspended) override { m_suspended = suspended; }
  std::string GetPlayerId(bool fromStorage) const override;
  std::string GetPreviousPlayerId() const override;
  Utils::RequestSender* GetRequestSender() override { return m_requestSender.get(); }
  SessionDataI& GetData() override;
  SessionData& GetSessionData() { return *m_data; }
  SessionConnection& GetConnection() { return *m_connection; }
  Utils::BackgroundTask& GetBackgroundTask() { return *m_backgroundTask; }
  bool HasFinished() const override;
  void AddFinished(std::unique_ptr<Utils::ResponseBuilder> answer) override;
  void SetBlob(Blob& blob) override;
  void QueuePlayerData(const std::string& key, const std::string& value) override;
  int32_t GetEnvironment() const override { return m_environment; }
  void SetEnvironment(int32_t code) override { m_environment = code; }
  Utils::ListenerList<int32_t, int32_t>& GetEnvironmentListeners() override { return m_environmentListeners; }
  void ApplySubscriptions(const nlohmann::json& value, bool restored) override;
  void SetRefreshMs(int64_t milliseconds) override;
  void SetDelayMs(int64_t milliseconds) override;
  const Server* GetServer() const override { return m_server; }
  // Holds commands that wait for the next send.
  bool OpenBuilderHasCommands();

  const std::map<std::string, std::unique_ptr<Subscription>>& GetSubscriptions() const { return m_subscriptions; }

  Utils::ListenerList<State> stateListeners;
  Utils::ListenerList<Utils::RequestSender*> senderListeners;
  // (relation: 0 first id on the device, 1 the same again, 2 another; id)
  Utils::ListenerList<int32_t, std::string> playerIdListeners;
  // (subscription, restored from storage)
  Utils::ListenerList<Subscription*, bool> subscriptionListeners;

private:
  void OnRestored();
  // A fresh request with open-session alone, sent at once.
  void OpenSessionRequest();
  void Update(float dt);
  // Dispatches and deletes what has finished; invalid first when asked.
  void DisposeFinished(bool invalidate);

  Utils::RequestBuilder* m_openBuilder = nullptr;
  std::unique_ptr<Utils::RequestSender> m_requestSender;
  std::unique_ptr<SessionData> m_data;
  std::unique_ptr<SessionConnection> m_connection;
  std::vector<std::unique_ptr<Utils::ResponseBuilder>> m_finished;
  Utils::ListenerList<int32_t, int32_t> m_environmentListeners;
  std::map<std::string, std::unique_ptr<Subscription>> m_subscriptions;
  mutable std::mutex m_finishedLock;
  std::mutex m_queueLock;
  const Server* m_server = nullptr;
  std::unique_ptr<Utils::BackgroundTask> m_backgroundTask;
  State m_state = Stopped;
  bool m_suspended = false;
  bool m_reopenPending = false;
  // Builders not yet handed to the sender, oldest first.
  std::deque<std::unique_ptr<Utils::RequestBuilder>> m_builderQueue;
  int32_t m_environment = kNoEnvironment;
};

} // namespace RVS::Context
