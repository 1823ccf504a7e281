/*
 * Collects scheduled notifications in a list under a mutex and counts resumptions in a separate
 * atomic; GetScheduledNotifications returns a copy, so a reader is unaffected by later scheduling.
 */
#include "Platform/Companion/LocalNotifications.h"

#include "Platform/System/Log.h"

#include <atomic>
#include <mutex>

namespace Platform::Companion {
namespace {

std::mutex g_mutex;
std::vector<LocalNotification> g_scheduled;
std::atomic<int> g_resumes{0};

} // namespace

void ScheduleLocalNotification(const std::string& title, double delaySeconds, const std::string& body)
{
  // Written as a negation so that NaN, which is not greater than anything, is turned away as well.
  if (!(delaySeconds > 0.0))
    return;
  Platform::System::LogTagged("Notification", "in %.0f s: %s", delaySeconds, title.c_str());
  std::lock_guard lock(g_mutex);
  g_scheduled.push_back({title, delaySeconds, body});
}

std::vector<LocalNotification> GetScheduledNotifications()
{
  std::lock_guard lock(g_mutex);
  return g_scheduled;
}

void ClearScheduledNotifications()
{
  std::lock_guard lock(g_mutex);
  g_scheduled.clear();
}

void NotifyResumed() { ++g_resumes; }
int GetResumeCount() { return g_resumes.load(); }
void ResetResumeCount() { g_resumes = 0; }

} // namespace Platform::Companion
