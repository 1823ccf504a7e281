#pragma once
#include <functional>

// Blocks the calling thread for a number of milliseconds (0 yields).
namespace Platform::System {

void Wait(unsigned milliseconds);

// Tests replace the wait so that code paced by the clock runs without real
// sleeping; an empty function restores the real one.
using WaitFunction = std::function<void(unsigned milliseconds)>;
void SetWaitFunction(WaitFunction function);

} // namespace Platform::System
