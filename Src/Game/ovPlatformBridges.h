#pragma once
#include <functional>
#include <vector>

// What the game asks of the platform page and the companion component.
namespace Ovenfly {

// The page's wait indicator; the UI is active again when it goes.
void SetBusyIndicator(bool busy);
bool IsInternetAvailable();
// A delay of 0 or less schedules nothing.
void ScheduleLocalNotification(const char* title, double delaySeconds, const char* body);
void NotifyCompanionResumed();
// Engine language ids of the system's preferred languages, most preferred
// first.
std::vector<int> GetPreferredLanguageIds();
// Called every frame on the game thread with the window's visibility: a
// change suspends or resumes the game.
void FollowWindowVisibility(bool visible);

// The page hands over one call for the first map (the end of its start-up
// picture); the first post runs it and forgets it, later posts do nothing.
void SetPageStartCall(std::function<void()> call);
void PostPageStartCall();
// The companion forgets the local notifications it scheduled.
void PostCompanionUtilityCall();

// A message box with one or two buttons.
void ShowMessageDialog(const char* title, const char* text, const char* button1, const char* button2);

} // namespace Ovenfly
