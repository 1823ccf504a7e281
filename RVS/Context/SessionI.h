#pragma once
#include "RVS/Utils/ListenerList.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace RVS::Utils {
class RequestSender;
class ResponseBuilder;
} // namespace RVS::Utils

namespace RVS::Context {

class Blob;
class Server;
class SessionDataI;

// What the settings, blobs, utilities and the request pipeline ask of the
// session.
class SessionI {
public:
  enum State : int32_t { Stopped = 0, Restoring, Connecting, Connected, Disconnected, Clearing, Cleared };
  // No server environment known yet.
  static constexpr int32_t kNoEnvironment = 5;

  virtual ~SessionI() = default;
  bool IsConnected() const { return GetState() == Connected; }
  bool IsStopped() const { return GetState() == Stopped; }
  // Opens the session again with the current identity; true when it did.
  virtual bool Reopen() = 0;
  // The blob's stored text goes with the next request.
  virtual void SetBlob(Blob& blob) = 0;
  // Player data the request sender sends and commits with a later request.
  virtual void QueuePlayerData(const std::string& key, const std::string& value) = 0;

  virtual State GetState() const = 0;
  // Set by the close-session answer; a suspended session lets its last
  // request run past its time-out.
  virtual bool IsSuspended() const = 0;
  virtual void SetSuspended(bool suspended) = 0;
  virtual std::string GetPlayerId(bool fromStorage) const = 0;
  // Empty while the session has no connection.
  virtual std::string GetPreviousPlayerId() const = 0;
  // None before Start and after Stop.
  virtual Utils::RequestSender* GetRequestSender() = 0;
  virtual SessionDataI& GetData() = 0;
  // Answers wait here until the session's update dispatches them.
  virtual bool HasFinished() const = 0;
  virtual void AddFinished(std::unique_ptr<Utils::ResponseBuilder> answer) = 0;
  virtual void Clear() = 0;

  virtual int32_t GetEnvironment() const = 0;
  virtual void SetEnvironment(int32_t code) = 0;
  // (previous code, new code)
  virtual Utils::ListenerList<int32_t, int32_t>& GetEnvironmentListeners() = 0;
  virtual void ApplySubscriptions(const nlohmann::json& value, bool restored) = 0;
  // The connection's keep-alive interval and new builders' batching delay.
  virtual void SetRefreshMs(int64_t milliseconds) = 0;
  virtual void SetDelayMs(int64_t milliseconds) = 0;
  // The server the session was started on; none before that.
  virtual const Server* GetServer() const { return nullptr; }
};

// The session counters every request carries.
class SessionDataI {
public:
  virtual ~SessionDataI() = default;
  virtual const std::string& GetSessionId() const = 0;
  // Moves the whole milliseconds of the uncommitted active time into the
  // committed count.
  virtual void CommitActiveTime() = 0;
  virtual float GetActiveSeconds() const = 0;
  virtual uint64_t GetActiveTimeMs() const = 0;
  virtual int32_t GetPauses() const = 0;
  virtual uint64_t GetRequestIndex() const = 0;
  virtual void IncrementIndex() = 0;
};

} // namespace RVS::Context
