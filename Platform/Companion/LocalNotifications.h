#pragma once
#include <string>
#include <vector>

// Stand-in for the companion component's local notifications and its
// resumption call: nothing reaches a notification centre; what the game
// schedules is logged and kept so that it can be read back.
namespace Platform::Companion {

struct LocalNotification {
  std::string title;
  double delaySeconds = 0.0;
  std::string body;
};

// A delay of 0 or less schedules nothing. Any thread.
void ScheduleLocalNotification(const std::string& title, double delaySeconds, const std::string& body);
// In the order scheduled.
std::vector<LocalNotification> GetScheduledNotifications();
void ClearScheduledNotifications();

// The application came back to the foreground.
void NotifyResumed();
int GetResumeCount();
void ResetResumeCount();

} // namespace Platform::Companion
