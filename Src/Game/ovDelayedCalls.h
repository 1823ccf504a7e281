#pragma once
#include <functional>

namespace Ovenfly {

// The shell's delayed calls: each runs its callback every interval seconds
// of frame time, the given number of times, and is then dropped.
void AddDelayedCall(float interval, int repeats, std::function<void()> callback);
void AdvanceDelayedCalls(float seconds);
void ClearDelayedCalls();

} // namespace Ovenfly
