#pragma once
#include <cstdint>

#include "Src/Game/ovTimeValue.h"

// The game's clock: the wall clock, or the wallet server's time while the
// wallet client is logged in and knows it.
namespace Ovenfly {

// Fills the value with the current UTC time; null does nothing.
void GetWallClockTime(STimeValue* value);
// Game time, packed.
uint64_t GetGameTime();
// Wall clock less the clock shift; never server time.
uint64_t GetLocalGameTime();
// Seconds from a local date and time ("2024-05-01 13:45:00") until now;
// negative for a future date. Missing fields read 0; a year, month or day of
// 0 takes today's.
double SecondsSinceDate(const char* text);

// Seconds subtracted from the wall clock to give local game time.
int32_t GetClockShift();
void SetClockShift(int32_t seconds);
// On resumption: local game time runs on from the game time at start by the
// monotonic tick, whatever the wall clock did meanwhile.
void ResumeClockShift(uint64_t startTickSeconds, const STimeValue& startGameTime);
// The system's monotonic tick in whole seconds.
uint64_t TickSeconds();

} // namespace Ovenfly
