#pragma once
#include <cstdint>
#include <functional>

// The high-resolution counter: monotonic nanoseconds.
namespace Platform::System {

bool QueryPerformanceCounter(uint64_t& value);
bool QueryPerformanceFrequency(uint64_t& frequency);

// Tests replace the counter to make reads fail or return set values.
// An empty function restores the real clock.
using CounterSource = std::function<bool(uint64_t&)>;
void SetCounterSource(CounterSource counter, CounterSource frequency);

} // namespace Platform::System
