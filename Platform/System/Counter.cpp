/*
 * Reads the monotonic clock as nanosecond ticks with a fixed frequency to match, unless
 * SetCounterSource has put a function in place of either.
 */
#include "Platform/System/Counter.h"

#include <ctime>

namespace Platform::System {
namespace {
CounterSource g_counter;
CounterSource g_frequency;
} // namespace

bool QueryPerformanceCounter(uint64_t& value)
{
  if (g_counter)
    return g_counter(value);
  timespec ts{};
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
    return false;
  // Widened before multiplying, so a 32-bit tv_sec cannot overflow; 2 s and 5 ns give 2000000005.
  value = uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
  return true;
}

bool QueryPerformanceFrequency(uint64_t& frequency)
{
  if (g_frequency)
    return g_frequency(frequency);
  frequency = 1000000000ull;
  return true;
}

void SetCounterSource(CounterSource counter, CounterSource frequency)
{
  g_counter = std::move(counter);
  g_frequency = std::move(frequency);
}

} // namespace Platform::System
