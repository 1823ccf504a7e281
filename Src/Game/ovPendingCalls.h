#pragma once
#include <atomic>
#include <functional>

// The hand-over from the UI thread to the game thread: lifecycle hooks, the
// answers of platform dialogs and the page's text-box events are queued on
// the UI thread and run in order by the next game-state update.
namespace Ovenfly {

// Set by the application object when the window loses the focus.
inline std::atomic<bool> DeactivationPending{false};

// Any thread.
void QueuePendingCall(std::function<void()> call);
// Game thread: runs every queued call in order, those queued meanwhile too,
// then the backend companion's handlers, then turns a pending deactivation
// into the game data's auto-pause request.
void RunDeferredCalls();

} // namespace Ovenfly
