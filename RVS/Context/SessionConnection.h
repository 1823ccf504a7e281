#pragma once
#include "RVS/Object.h"
#include "RVS/Utils/BackgroundTask.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RVS::Utils {
class RequestSender;
class ResponseData;
} // namespace RVS::Utils

namespace RVS::Context {

class Error;
class Session;

// Where the player id of the current session is kept.
inline constexpr char kPlayerIdKey[] = "RVS::SESSION::PID";

// The session's side of the answers: opens and keeps the session alive,
// reconnects after errors, closes it before the application is suspended
// and keeps the player id. Game thread only.
class SessionConnection : public Object, public Utils::BackgroudTaskListener {
public:
  // The session owns the connection.
  explicit SessionConnection(Session& session);

  // With confirm the id also becomes the confirmed one.
  void SetPlayerId(const std::string& id, bool confirm);
  void OnBackgroundTaskEnd() override;

  int64_t reconnectDelayMs = 120000;
  int64_t lastAnswerTime = 0;
  int64_t refreshMs = 120000;
  int64_t delayMs = 0;
  // Seconds; below 0 the keep-alive is off.
  float keepAliveCountdown = -1.0f;
  float reconnectCountdown = 120.0f;
  int32_t lastErrorCode = 0;
  std::string playerId;
  std::string confirmedPlayerId;
  std::string previousPlayerId;

private:
  void Update(float dt);
  void OnPause();
  void OnResume();
  void OnNetworkChanged(bool online);
  void OnSenderCreated(Utils::RequestSender& sender);
  void OnRequestDone(const Utils::ResponseData& answer);
  void OnRequestFailed(const Utils::ResponseData& answer, const Error& error);
  void OnOpenSession(const Utils::ResponseData& answer);
  void HandleBasicError(const Error& error);
  void HandleError(const Error& error);
  void KeepAlive();
  // Seconds, 0 to 5: what is left of five seconds since the last answer.
  float SinceLastAnswerDelay() const;
  int64_t ServerTime() const;

  Session& m_session;
  // Listeners left on lists that outlive the connection find this expired.
  std::shared_ptr<int> m_alive = std::make_shared<int>();
};

// Whether the answer's request is still one of the session's.
bool IsValidAnswer(const Utils::ResponseData& answer);

} // namespace RVS::Context
