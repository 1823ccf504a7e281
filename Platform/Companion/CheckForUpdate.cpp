/*
 * Turns the "update-available" answer, read when Check is called, into one posted callback.
 */
#include "Platform/Companion/CheckForUpdate.h"

#include "Platform/Companion/Answers.h"
#include "Platform/Companion/HandlerQueue.h"

namespace Platform::Companion::CheckForUpdate {

std::shared_ptr<Operation> Check(std::shared_ptr<OvenflyCSharp::ICheckForUpdate> callback)
{
  auto operation = std::make_shared<Operation>(Operation{std::move(callback)});
  const bool available = ReadAnswer("update-available") == "yes";
  // The handler holds a weak reference, so dropping the returned operation before the queue runs
  // cancels the answer.
  PostHandler([weak = std::weak_ptr<Operation>(operation), available] {
    if (const auto held = weak.lock(); held && held->callback)
      held->callback->UpdateCheckResult(available);
  });
  return operation;
}

} // namespace Platform::Companion::CheckForUpdate
