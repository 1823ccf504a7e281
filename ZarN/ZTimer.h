#pragma once
#include <cstdint>

// The engine clock over the platform's performance counter.
namespace Zarn {

uint64_t ReadCounter();
float CounterInterval(uint64_t from, uint64_t to);
void InitTimer();
float GetTime();

// Per-frame timing step: advances frame time and frame delta.
void UpdateFrameTime();
float GetFrameTime();
float GetFrameDelta();

// A custom time source replaces GetTime while installed (null removes it).
using TimeFunction = float (*)();
void SetCustomTimeFunction(TimeFunction function);
// The clock frames are timed by: the custom source's reading while one is
// installed, else GetTime. Whatever is measured against frame time (pointer
// speeds) reads this one, so a run of set frames never sees the wall clock.
float ReadFrameClock();
// While paused the frame time stays frozen and the delta is 0.
void SetTimePaused(bool paused);
bool IsTimePaused();

} // namespace Zarn
