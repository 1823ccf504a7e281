#pragma once
#include <chrono>
#include <cstdint>

// The stand-ins answer at the machine's own time, as a live server would.
inline int64_t StandInNowMs()
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
    .count();
}
