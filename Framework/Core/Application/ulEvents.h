#pragma once
#include <cstdint>

namespace Ulmara {

// Ids 1 to 8 belong to the framework; the game's events start at 9.
enum class EFrameworkEvent : int32_t {
  AppStateSwitched = 1,
  LayoutRefresh = 3,
  AppLanguageSet = 4,
  AppScreenResized = 5,
  AppFullscreenToggled = 6,
  AppSystemPointerToggled = 7,
  AppSoundFinished = 8,
};

// Base of every event argument; owned by the sender.
class CEventArgs {
public:
  explicit CEventArgs(int kind = 0) : m_iKind(kind) {}
  virtual ~CEventArgs() = default;
  int m_iKind;
};

struct SEvent {
  int32_t id = 0;
  CEventArgs* args = nullptr;
};

// Every handler removes itself from the dispatcher before it is destroyed.
class IEventHandler {
public:
  virtual ~IEventHandler() = default;
  virtual void OnEvent(const SEvent* event) = 0;
};

} // namespace Ulmara
