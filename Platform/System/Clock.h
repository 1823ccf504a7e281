#pragma once
#include <cstdint>
#include <ctime>
#include <functional>

// Wall clock, a tick that keeps counting while the machine sleeps, and local
// calendar time. Each source can be replaced by tests; an empty function (or
// an empty offset) restores the real one.
namespace Platform::System {

// Microseconds since 1 January 1970 UTC.
int64_t WallClockMicroseconds();
// Milliseconds since boot, suspension included.
uint64_t TickMilliseconds();

// The local zone's standard offset east of UTC in seconds: daylight saving is
// never applied, so local dates do not jump twice a year.
int32_t LocalUtcOffset();
// Calendar fields of a UTC time in the local zone.
std::tm ToLocalCalendar(int64_t utcSeconds);
// The UTC time of local calendar fields (tm_isdst is ignored).
int64_t FromLocalCalendar(const std::tm& local);

using WallClockSource = std::function<int64_t()>;
using TickSource = std::function<uint64_t()>;
void SetWallClockSource(WallClockSource source);
// The wall clock reads utcSeconds now and runs on from there at the real
// clock's pace.
void StartWallClockAt(int64_t utcSeconds);
void SetTickSource(TickSource source);
// Replaces the zone's offset; useZone restores the zone's own.
void SetLocalUtcOffset(int32_t seconds, bool useZone = false);

} // namespace Platform::System
