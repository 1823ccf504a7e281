#include "RVS/Utils/UtilsHelper.h"

#include "Platform/System/Clock.h"
#include "RVS/Utils/Utils.h"

#include <string>

namespace RVS::Utils {
namespace {

constexpr char kServerStampKey[] = "RVS::MANAGER::STAMP";
constexpr char kLocalStampKey[] = "RVS::SESSION::LOCAL_STAMP";

uint64_t LocalTime() { return uint64_t(Platform::System::WallClockMicroseconds() / 1000); }

} // namespace

UtilsHelper::UtilsHelper(Utils& utils)
  : m_utils(utils), m_serverStamp(utils.GetNumber<uint64_t>(kServerStampKey)),
      m_localStamp(utils.GetNumber<uint64_t>(kLocalStampKey))
{
  const uint64_t local = LocalTime();
  const uint64_t server = GetServerTime();
  const uint64_t offset = local > server ? local - server : server - local;
  if (offset > 3600000 && uint64_t(m_utils.GetClock()) < m_localStamp) {
    m_serverStamp = 0;
    m_localStamp = 0;
  }
}

uint64_t UtilsHelper::ClockOrLocalTime() const
{
  const int64_t clock = m_utils.GetClock();
  return clock != 0 ? uint64_t(clock) : LocalTime();
}

uint64_t UtilsHelper::GetTime(bool localOnly) const
{
  return !localOnly && m_serverStamp != 0 ? GetServerTime() : LocalTime();
}

uint64_t UtilsHelper::GetServerTime() const
{
  if (m_serverStamp == 0)
    return 0;
  return ClockOrLocalTime() - m_localStamp + m_serverStamp;
}

void UtilsHelper::SetServerStamp(uint64_t serverMs)
{
  m_serverStamp = serverMs;
  m_localStamp = ClockOrLocalTime();
  m_utils.SetValue(kServerStampKey, std::to_string(m_serverStamp));
  m_utils.SetValue(kLocalStampKey, std::to_string(m_localStamp));
}

void UtilsHelper::OnFirstStart()
{
  m_utils.UpdateNetworkState();
  if (ManagerI* manager = m_utils.GetManager()) {
    manager->GetResumeListeners().Add([this] { m_utils.UpdateNetworkState(); });
    manager->GetPauseListeners().Add([this] { m_utils.UpdateNetworkState(); });
  }
}

} // namespace RVS::Utils
