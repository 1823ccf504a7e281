#include "Platform/System/Clock.h"

namespace Platform::System {
namespace {
WallClockSource g_wallClock;
TickSource g_tick;
bool g_offsetSet = false;
int32_t g_offset = 0;

int64_t ReadClock(clockid_t id, int64_t unitsPerSecond)
{
  timespec ts{};
  clock_gettime(id, &ts);
  return int64_t(ts.tv_sec) * unitsPerSecond + int64_t(ts.tv_nsec) / (1000000000 / unitsPerSecond);
}
} // namespace

int64_t WallClockMicroseconds() { return g_wallClock ? g_wallClock() : ReadClock(CLOCK_REALTIME, 1000000); }

uint64_t TickMilliseconds() { return g_tick ? g_tick() : uint64_t(ReadClock(CLOCK_BOOTTIME, 1000)); }

int32_t LocalUtcOffset()
{
  if (g_offsetSet)
    return g_offset;
  tzset();
  return int32_t(-timezone);
}

std::tm ToLocalCalendar(int64_t utcSeconds)
{
  const time_t local = time_t(utcSeconds + LocalUtcOffset());
  std::tm fields{};
  gmtime_r(&local, &fields);
  return fields;
}

int64_t FromLocalCalendar(const std::tm& local)
{
  std::tm fields = local;
  return int64_t(timegm(&fields)) - LocalUtcOffset();
}

void SetWallClockSource(WallClockSource source) { g_wallClock = std::move(source); }
void SetTickSource(TickSource source) { g_tick = std::move(source); }

void StartWallClockAt(int64_t utcSeconds)
{
  const int64_t shift = utcSeconds * 1000000 - ReadClock(CLOCK_REALTIME, 1000000);
  g_wallClock = [shift] { return ReadClock(CLOCK_REALTIME, 1000000) + shift; };
}

void SetLocalUtcOffset(int32_t seconds, bool useZone)
{
  g_offsetSet = !useZone;
  g_offset = seconds;
}

} // namespace Platform::System
