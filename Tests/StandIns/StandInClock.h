#pragma once
#include <chrono>
#include <cstdint>

// The stand-ins answer at the machine's own time, as a live server would,
// or at a time set to meet a game started at another date ("--date").
inline int64_t& StandInClockShiftMs()
{
  static int64_t shift = 0;
  return shift;
}

inline int64_t StandInNowMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
           .count() +
         StandInClockShiftMs();
}

// From now on the clock runs on from that UTC second.
inline void StartStandInClockAt(int64_t utcSeconds)
{
  StandInClockShiftMs() = 0;
  StandInClockShiftMs() = utcSeconds * 1000 - StandInNowMs();
}
