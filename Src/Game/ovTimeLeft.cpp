/*
 * Splits the time left until an end time into hours, minutes and seconds, and flags when they
 * change.
 */
#include "Src/Game/ovTimeLeft.h"

namespace Ovenfly {

bool STimeLeft::Update(const STimeValue& end)
{
  STimeValue now;
  now.SetToGameTime();
  // Whole seconds only: the microseconds would make the text flicker.
  const int64_t left = int64_t(end.seconds) - int64_t(now.seconds);
  // The end second itself still counts as running.
  const bool running = left >= 0;
  remaining = running ? int32_t(left) : 0;
  // With 3725 seconds left this gives 1 hour, 2 minutes and 5 seconds.
  const int32_t newHours = remaining / 3600;
  const int32_t newMinutes = remaining % 3600 / 60;
  const int32_t newSeconds = remaining % 60;
  if (newHours != hours || newMinutes != minutes || newSeconds != seconds)
    changed = true;
  hours = newHours;
  minutes = newMinutes;
  seconds = newSeconds;
  return running;
}

} // namespace Ovenfly
