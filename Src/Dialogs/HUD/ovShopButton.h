#pragma once
#include <cstdint>
#include <memory>

#include "Src/Dialogs/Kit/ovInteractiveButton.h"

namespace Ulmara::Layout {
class ITextSource;
}

namespace Ovenfly {

// Time left until a server time, split for a countdown.
struct SRemainingTime {
  int32_t days = 0;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
  bool expired = true;
};

// Time left from now (the server's clock) until the end, in milliseconds of
// that clock.
SRemainingTime GetRemainingTime(int64_t endMs);

// An interactive button of an offer with a countdown: set 1 and the long
// text ("TimerLong", a localised phrase filled with days, hours and minutes)
// while a day or more is left, else set 0 and the short text ("TimerShort",
// hours, minutes and seconds). At the end it runs its expiry callback once.
class CShopButton : public CInteractiveButton {
public:
  // Keeps a clone of the callback.
  CShopButton(const char* name, CGameData* game, const ButtonCallback* onExpired);
  ~CShopButton() override;

  void AddLayoutObject(IObject* object) override;
  void Update(float seconds) override;
  // Its texts are placed with its other pictures, by the offset the flight
  // applies: moving them to the position as well would put them twice as
  // far out.

  // 0: no countdown. An end already past counts as expired, without the
  // callback.
  void SetEndTime(int64_t endMs);

  std::unique_ptr<ButtonCallback> m_pOnExpired;
  IObject* m_pShortTimer = nullptr; // not owned
  IObject* m_pLongTimer = nullptr;  // not owned
  std::unique_ptr<Ulmara::Layout::ITextSource> m_pLongFormat;
  bool m_bNoTimer = true;
  int64_t m_iEndTime = 0;
};

} // namespace Ovenfly
