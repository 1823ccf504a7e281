#pragma once
#include <functional>

// Work the window's visibility and activation handlers hand to the game
// thread: queued on the UI thread, run by the current screen at the start of
// its update.
namespace Ovenfly {

void QueueWindowCallback(std::function<void()> callback);
// Runs the queued callbacks in order and empties the queue.
void RunQueuedWindowCallbacks();

} // namespace Ovenfly
