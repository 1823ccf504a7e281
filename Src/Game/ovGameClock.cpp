/*
 * Supplies the game's notion of now from three sources: wallet server time, the wall clock less a
 * shared shift, and the monotonic tick. SetToGameTime prefers the server and falls back to the
 * shifted wall clock, while GetLocalGameTime skips the server. ResumeClockShift recomputes the
 * shift, which affects every later local reading.
 */
#include "Src/Game/ovGameClock.h"

#include "Platform/System/Clock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovManagers.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace Ovenfly {
namespace {

int32_t g_clockShift = 0;

// Server time in seconds while it is the game's time, else 0.
int64_t ServerTimeInUse()
{
  const CGameData* data = g_pGameData;
  if (!data || !data->IsInitialised())
    return 0;
  const IServerManager* server = data->GetServerManager();
  if (!server || !server->IsWalletLoggedIn())
    return 0;
  const int64_t time = server->GetServerTime();
  return time > 0 ? time : 0;
}

} // namespace

void GetWallClockTime(STimeValue* value)
{
  if (!value)
    return;
  const int64_t micro = Platform::System::WallClockMicroseconds();
  value->seconds = int32_t(micro / 1000000);
  value->microseconds = int32_t(micro % 1000000);
}

int32_t STimeValue::SetToGameTime()
{
  // Server time is taken as it is, without the clock shift, and has whole seconds only.
  if (const int64_t server = ServerTimeInUse()) {
    seconds = int32_t(uint32_t(uint64_t(server)));
    microseconds = 0;
    return seconds;
  }
  GetWallClockTime(this);
  seconds -= g_clockShift;
  return seconds;
}

uint64_t GetGameTime()
{
  STimeValue now;
  now.SetToGameTime();
  return now.Pack();
}

uint64_t GetLocalGameTime()
{
  STimeValue now;
  GetWallClockTime(&now);
  now.seconds -= g_clockShift;
  return now.Pack();
}

// Measures against the unshifted wall clock, so neither the clock shift nor server time changes
// the result.
double SecondsSinceDate(const char* text)
{
  int fields[6] = {0, 0, 0, 0, 0, 0};
  int count = 0;
  const std::string copy = text ? text : "";
  size_t pos = 0;
  while (count < 6 && pos <= copy.size()) {
    const size_t end = copy.find_first_of(" -.:", pos);
    const std::string token = copy.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // Empty tokens between neighbouring separators do not use up a field, so a doubled blank does
    // no harm.
    if (!token.empty())
      fields[count++] = std::atoi(token.c_str());
    if (end == std::string::npos)
      break;
    pos = end + 1;
  }
  STimeValue now;
  GetWallClockTime(&now);
  const std::tm today = Platform::System::ToLocalCalendar(now.seconds);
  std::tm date{};
  // std::tm counts years from 1900 and months from 0, so 2024 and 5 become 124 and 4.
  date.tm_year = (fields[0] ? fields[0] : today.tm_year + 1900) - 1900;
  date.tm_mon = (fields[1] ? fields[1] : today.tm_mon + 1) - 1;
  date.tm_mday = fields[2] ? fields[2] : today.tm_mday;
  date.tm_hour = fields[3];
  date.tm_min = fields[4];
  date.tm_sec = fields[5];
  return double(int64_t(now.seconds) - Platform::System::FromLocalCalendar(date));
}

int32_t GetClockShift() { return g_clockShift; }
void SetClockShift(int32_t seconds) { g_clockShift = seconds; }

uint64_t TickSeconds() { return Platform::System::TickMilliseconds() / 1000; }

void ResumeClockShift(uint64_t startTickSeconds, const STimeValue& startGameTime)
{
  STimeValue wall;
  GetWallClockTime(&wall);
  // Solves wall - shift = game time at start + ticks elapsed. With start tick 100, start game time
  // 5000, tick 160 and wall clock 9000 the shift is 3940, and local game time reads 5060, 60
  // seconds on.
  g_clockShift = int32_t(int64_t(startTickSeconds) + wall.seconds - startGameTime.seconds - int64_t(TickSeconds()));
}

} // namespace Ovenfly
