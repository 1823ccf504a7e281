#pragma once
#include <nlohmann/json_fwd.hpp>

namespace RVS {

namespace Commands {
class BaseCommand;
}
namespace Context {
class DLC;
}
namespace Utils {
class RequestData;
class RequestSender;
} // namespace Utils

// How the client tells its owner about events. Every owner answers the
// update data and the end of a session; the rest do nothing unless the
// owner overrides them.
class ManagerListener {
public:
  virtual ~ManagerListener() = default;
  // The "ud" value of the answer to that command (none when the answer
  // belongs to no command); sessionChanged: the session id changed since the
  // previous update data.
  virtual void OnUpdateData(Commands::BaseCommand* command, const nlohmann::json& updateData, bool sessionChanged) = 0;
  // The server ended the session.
  virtual void OnSessionExpired() = 0;
  // The session created its request sender.
  virtual void OnRequestSenderCreated(Utils::RequestSender*) {}
  // The request about to be handed to the transport.
  virtual void OnRequestSent(const Utils::RequestData&) {}
  // A content list was read, from the device's storage or from an answer.
  virtual void OnDLCUpdated(Context::DLC*, bool /*fromStorage*/) {}
  // An answer carried a changed "rl" text.
  virtual void OnRlChanged() {}
};

} // namespace RVS
