#pragma once
#include <memory>

// The component's callback interface of the update check, implemented by the
// program.
namespace OvenflyCSharp {

class ICheckForUpdate {
public:
  virtual ~ICheckForUpdate() = default;
  virtual void UpdateCheckResult(bool available) = 0;
};

} // namespace OvenflyCSharp

// Stand-in for the companion component's update check: no store is asked;
// an update is available when the "update-available" answer is "yes".
namespace Platform::Companion::CheckForUpdate {

// What a check returns; the answer is given only while it is held.
struct Operation {
  std::shared_ptr<OvenflyCSharp::ICheckForUpdate> callback;
};

// The answer reaches the callback object on the game thread (RunHandlers).
std::shared_ptr<Operation> Check(std::shared_ptr<OvenflyCSharp::ICheckForUpdate> callback);

} // namespace Platform::Companion::CheckForUpdate
