#pragma once
#include <functional>
#include <memory>

namespace Platform::Window {
class UiDispatcher;
}

// What the game asks of the platform page and the companion component, and
// the hooks through which the application object reports the window's
// lifecycle. Answers reach the game thread through the pending-call queue.
namespace Ovenfly {

// The UI thread's dispatcher, given by the application object. Work meant for
// the UI thread runs on the calling thread while there is none.
void SetUiDispatcher(std::weak_ptr<Platform::Window::UiDispatcher> ui);
// Posted to the UI thread; run at once while there is none.
void RunOnUiThread(std::function<void()> step);

// Lifecycle hooks, on the UI thread.
void InitPlatformServices();
void OnWindowShown();
void OnWindowHidden();
// The window was activated, by code or by a pointer: the pending social
// action and the review reward are queued for the game thread, and a sent
// subscription mail queues its confirmation.
void OnWindowActivationChanged();

// Game thread: a change of the window's visibility suspends or resumes the
// game once it is initialised.
void FollowWindowVisibility(bool visible);

// The page's wait indicator; the UI is active again when it goes.
void SetBusyIndicator(bool busy);
// The page hands over the closing of its start-up overlay; the first dismissal
// starts it on the UI thread and forgets it, later ones do nothing.
void SetStartupElement(std::function<void()> closing);
void DismissStartupElement();

// A delay of 0 or less schedules nothing.
void ScheduleLocalNotification(const char* title, double delaySeconds, const char* body);
void ClearScheduledNotifications();
void NotifyCompanionResumed();

// Returns once the UI thread has copied the text; called there, the copy is
// made when the UI thread next runs its posted work.
void CopyTextToClipboard(const char* utf8);

// True for the first button, false for the second; runs on the game thread.
using MessageDialogCallback = void (*)(bool firstButton);
// Returns at once. Null texts are empty, a null first button reads "OK", and
// an empty second button leaves the dialog with one.
void ShowMessageDialog(const char* title, const char* text, const char* button1, const char* button2,
                       MessageDialogCallback callback = nullptr);

// A connection profile with internet access.
bool IsInternetAvailable();
// The network as the game judges it before it goes online: internet access,
// or a run against loopback stand-ins, which has no internet route to
// report and is marked online by "networkAvailable" in "online.json".
bool IsNetworkAvailable();

} // namespace Ovenfly
