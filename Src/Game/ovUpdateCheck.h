#pragma once
#include "Platform/Companion/CheckForUpdate.h"

#include <memory>
#include <mutex>

namespace Ovenfly {

class ICheckForUpdate;

// The callback object the companion's update check answers through; it does
// nothing once its listener has detached it.
class CheckForUpdateNative final : public OvenflyCSharp::ICheckForUpdate {
public:
  static constexpr const char* kClassName = "Ovenfly.CheckForUpdateNative";
  explicit CheckForUpdateNative(Ovenfly::ICheckForUpdate* listener) : m_listener(listener) {}
  void SetListener(Ovenfly::ICheckForUpdate* listener);
  void UpdateCheckResult(bool available) override;

private:
  std::recursive_mutex m_lock;
  Ovenfly::ICheckForUpdate* m_listener;
};

// Hears the update check; detaches its callback object when it goes.
class ICheckForUpdate {
public:
  ICheckForUpdate() : m_native(std::make_shared<CheckForUpdateNative>(this)) {}
  virtual ~ICheckForUpdate() { m_native->SetListener(nullptr); }
  ICheckForUpdate(const ICheckForUpdate&) = delete;
  ICheckForUpdate& operator=(const ICheckForUpdate&) = delete;
  virtual void UpdateCheckResult(bool /*available*/) {}
  std::shared_ptr<CheckForUpdateNative> GetNative() const { return m_native; }

private:
  std::shared_ptr<CheckForUpdateNative> m_native;
};

// The program's one update check, from start-up to exit.
class SampleCallbackClass : public ICheckForUpdate {
public:
  // The companion's check is released before the callback object detaches;
  // an answer still waiting for the game's texts goes with it.
  ~SampleCallbackClass() override;
  void UpdateCheckResult(bool available) override;
  void Hold(std::shared_ptr<Platform::Companion::CheckForUpdate::Operation> check) { m_check = std::move(check); }

private:
  std::shared_ptr<Platform::Companion::CheckForUpdate::Operation> m_check;
};

// Program start-up: the caller keeps the result until exit.
std::unique_ptr<SampleCallbackClass> StartUpdateCheck();
// Game thread: with an update available the "UPDATE_AVAILABLE_*" question
// is shown; before the game's texts are loaded it waits for them.
void OnUpdateCheckResult(bool available);
// Game thread, once the game's texts are loaded: the question an earlier
// answer left waiting.
void ShowWaitingUpdateQuestion();
// The first button queues the product page.
void OnUpdateDialogButton(bool first);

} // namespace Ovenfly
