#pragma once

namespace RVS {

namespace Context {
class DLC;
}
namespace Utils {
class RequestData;
}

// How the client tells its owner about events; every operation does nothing
// unless the owner overrides it.
class ManagerListener {
public:
  virtual ~ManagerListener() = default;
  // The request about to be handed to the transport.
  virtual void OnRequestSent(const Utils::RequestData&) {}
  // An answer carried a changed "rl" text.
  virtual void OnRlChanged() {}
  // A content list was read, from the device's storage or from an answer.
  virtual void OnDLCUpdated(Context::DLC*, bool /*fromStorage*/) {}
};

} // namespace RVS
