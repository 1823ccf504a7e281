#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Src/Dialogs/Kit/ovPhraseFormat.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly::Shop {

// An offer's countdown: hours, minutes and seconds in its short text below
// one day, the layout's long phrase (days, hours, minutes) from one day on,
// hidden once the end time is reached.
class CShopTimer {
public:
  struct SRemaining {
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    bool done = true;
  };
  // Milliseconds since 1970 on the backend's clock.
  using Clock = std::function<uint64_t()>;

  // The short form's format takes hours, minutes and seconds.
  explicit CShopTimer(std::string shortFormat);
  virtual ~CShopTimer() = default;

  virtual void Update(float dt);
  virtual void Hide();
  virtual void Show();

  // Each binds the first object it is given.
  void SetShortText(Ulmara::Layout::IObject* text);
  void SetLongText(Ulmara::Layout::IObject* text);
  void SetBackground(Ulmara::Layout::IObject* sprite);
  void SetAnimation(Ulmara::Layout::IObject* spine);
  // 0 or now: the timer hides and has expired; otherwise it shows and runs.
  void SetEndTime(uint64_t endTime);
  SRemaining GetRemaining() const;
  // The time left from now to the end time, split.
  static SRemaining Split(uint64_t endTime, uint64_t now);

  // The backend's server time unless a test sets its own.
  void SetClock(Clock clock) { m_clock = std::move(clock); }
  bool HasExpired() const { return m_bExpired; }
  uint64_t GetEndTime() const { return m_uEndTime; }

protected:
  virtual void SetObjectVisible(Ulmara::Layout::IObject* object, bool visible);
  uint64_t Now() const;

  Ulmara::Layout::IObject* m_pShortText = nullptr; // not owned
  Ulmara::Layout::IObject* m_pLongText = nullptr;  // not owned
  CPhraseFormat m_longFormat; // read in the current language at each tick
  Ulmara::Layout::IObject* m_pBackground = nullptr; // not owned
  Ulmara::Layout::IObject* m_pAnimation = nullptr;  // not owned
  std::vector<Ulmara::Layout::IObject*> m_objects;
  uint64_t m_uEndTime = 0;
  bool m_bExpired = true;
  std::string m_shortFormat;
  Clock m_clock;
};

} // namespace Ovenfly::Shop
