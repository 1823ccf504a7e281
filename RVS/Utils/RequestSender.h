#pragma once
#include "RVS/Object.h"
#include "RVS/Utils/ListenerList.h"
#include "RVS/Utils/ResponseListener.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Platform::System {
class ThreadPool;
}

namespace RVS::Context {
class Error;
}

namespace RVS::Utils {

class PersistentQueue;
class RequestBuilder;
class RequestData;
class ResponseBuilder;
class ResponseData;
class StateSaver;
struct Request;

// The one channel to the backend: sends queued requests one at a time,
// signed, checks the signature and envelope of each answer, times requests
// out, retries connection failures with growing delays and hands every
// outcome to the session as an answer. Everything, the companion's results
// included, runs on the game thread, but for the tree of a large answer,
// which is built on the sender's own worker.
class RequestSender : public Object, public ResponseListener {
public:
  enum State : int32_t { kIdle = 0, kWaiting = 1, kSending = 2 };
  using ErrorListeners = ListenerList<ResponseData*, Context::Error*>;

  RequestSender(const Object* context, std::string url);
  ~RequestSender() override;

  void Enqueue(std::unique_ptr<RequestBuilder> builder);
  void OnManagerUpdate(float dt);
  // True when it sent a request.
  bool Update(float dt);
  bool HasCurrentRequest();
  bool HasQueued() const { return !m_queue.empty(); }
  // Runs the call with the builder in flight, or none, under the lock.
  void WithCurrentBuilder(const std::function<void(RequestBuilder*)>& call);
  // Created empty on first use.
  ErrorListeners& GetErrorListeners(int32_t code, const std::string& domain);
  // One "Request canceled" answer per queued builder; the request in flight
  // goes on.
  void CancelQueued();
  void OnRequestSucceeded(const std::string& body, const std::string& signature);
  void OnRequestFailed(const std::string& message, int code);

  StateSaver& GetStateSaver() { return *m_saver; }
  PersistentQueue& GetEventsQueue() { return *m_events; }
  PersistentQueue& GetPlayerDataQueue() { return *m_playerData; }
  int32_t GetState() const { return m_state; }
  // Seconds before anything is sent or timed out again.
  float GetBackOff() const { return m_backOff; }

  ListenerList<int32_t> stateListeners;
  ErrorListeners connectionErrorListeners;

  // The message a failure with that code carries.
  static const char* FailureMessage(int code);

private:
  void NewRequest();
  void BackOffStep();
  // The envelope's checks and the hand-over of a parsed answer.
  void OnAnswerParsed(bool parsed, const nlohmann::json& answer);
  void Complete(const nlohmann::json& answer);
  void Fail(int32_t code, const std::string& message);
  void TellState(int32_t state);
  void AddPendingEvents(RequestData& request);
  void AddPendingPlayerData(RequestData& request);
  void HandOver(std::unique_ptr<ResponseBuilder> answer);
  bool IsRestoring() const;
  // The restored request has ended: its callback runs at the manager's next
  // update, after the request index moved on when asked.
  void PostRestoreDone(bool advanceIndex);
  uint64_t Now() const;

  std::unique_ptr<PersistentQueue> m_events;
  std::unique_ptr<PersistentQueue> m_playerData;
  std::deque<std::unique_ptr<RequestBuilder>> m_queue;
  std::map<std::string, std::map<int32_t, std::unique_ptr<ErrorListeners>>> m_errorListeners;
  std::unique_ptr<RequestBuilder> m_current;
  std::unique_ptr<StateSaver> m_saver;
  int32_t m_state = kIdle;
  // Recursive: the saver and the session read the builder in flight from
  // inside Complete and Fail.
  std::recursive_mutex m_lock;
  std::shared_ptr<Request> m_request;
  std::string m_url;
  int32_t m_failureCount = 0;
  float m_backOff = 0.0f;
  int32_t m_retryCount = 0;
  // Listeners left on the manager's lists find this expired.
  std::shared_ptr<int> m_alive = std::make_shared<int>();
  // Moves on with each request sent or replaced: a parse finished for an
  // earlier one is dropped. Game thread only.
  uint64_t m_sendSerial = 0;
  // Builds large answers' trees.
  std::unique_ptr<Platform::System::ThreadPool> m_parser;
};

} // namespace RVS::Utils
