#pragma once
#include <cstdint>

namespace Ovenfly {

// A time stamp: seconds since 1 January 1970 UTC and microseconds. Packed into
// one 64-bit value, the seconds are the low half.
struct STimeValue {
  int32_t seconds = 0;
  int32_t microseconds = 0;

  // Sets the value to game time; answers the seconds.
  int32_t SetToGameTime();

  uint64_t Pack() const { return uint64_t(uint32_t(seconds)) | (uint64_t(uint32_t(microseconds)) << 32); }
  static STimeValue Unpack(uint64_t packed)
  {
    return STimeValue{int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32))};
  }
};

// The game time now, in seconds.
inline int32_t GameSecondsNow()
{
  STimeValue now;
  return now.SetToGameTime();
}

} // namespace Ovenfly
