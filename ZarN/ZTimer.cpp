/*
 * Turns counter ticks into seconds and keeps one frame time and one delta in g_Engine. InitTimer
 * runs first, because it takes the start counter and the time base that later readings are
 * measured from. UpdateFrameTime then samples the clock, and the getters return that sample until
 * the next update.
 */
#include "ZarN/ZTimer.h"

#include "ZarN/ZCore.h"
#include "Platform/System/Counter.h"

#include <algorithm>

namespace Zarn {

uint64_t ReadCounter()
{
  uint64_t value = 0;
  // A failed read still steps one tick past the last value, so time does not drop back to zero.
  if (!Platform::System::QueryPerformanceCounter(value))
    value = g_Engine.lastCounter + 1;
  g_Engine.lastCounter = value;
  return value;
}

float CounterInterval(uint64_t from, uint64_t to)
{
  // The unsigned subtraction below would wrap to a huge interval.
  if (to < from)
    return 0.0f;
  const uint64_t d = to - from;
  // With f = 10 and d = 25 the two parts are 0.5 and 2, giving 2.5 seconds.
  const uint64_t f = g_Engine.counterFrequency;
  // Integer split keeps sub-second precision over long run times.
  return float(d % f) / float(f) + float(d / f);
}

float GetTime()
{
  return CounterInterval(g_Engine.startCounter, ReadCounter());
}

float ReadFrameClock() { return g_Engine.customTime ? g_Engine.customTime() : GetTime(); }

void InitTimer()
{
  uint64_t frequency = 0;
  if (Platform::System::QueryPerformanceFrequency(frequency) && frequency != 0)
    g_Engine.counterFrequency = frequency;
  g_Engine.startCounter = ReadCounter();
  // Frame time counts from here on whichever source it reads.
  g_Engine.timeBase = ReadFrameClock();
  g_Engine.frameTime = 0.0f;
  g_Engine.frameDelta = 0.0f;
}

void UpdateFrameTime()
{
  if (g_Engine.timePaused) {
    g_Engine.frameTime = g_Engine.frozenTime;
    g_Engine.frameDelta = 0.0f;
    return;
  }
  const float now = ReadFrameClock();
  const float previous = g_Engine.frameTime;
  g_Engine.frameTime = now - g_Engine.timeBase;
  g_Engine.frameDelta = std::clamp(g_Engine.frameTime - previous, 0.0f, 1000000.0f);
}

float GetFrameTime() { return g_Engine.frameTime; }
float GetFrameDelta() { return g_Engine.frameDelta; }

void SetCustomTimeFunction(TimeFunction function) { g_Engine.customTime = function; }

void SetTimePaused(bool paused)
{
  // A repeated pause keeps the time frozen by the first one.
  if (paused && !g_Engine.timePaused)
    g_Engine.frozenTime = g_Engine.frameTime;
  g_Engine.timePaused = paused;
}

bool IsTimePaused() { return g_Engine.timePaused; }

} // namespace Zarn
