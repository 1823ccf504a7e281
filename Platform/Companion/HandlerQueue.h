#pragma once
#include <functional>

// The backend companion's handlers are posted from its worker threads and run
// on the game thread, in the order posted, by the frame's poll.
namespace Platform::Companion {

// Any thread.
void PostHandler(std::function<void()> handler);
// Game thread: runs every posted handler, those posted meanwhile too, after
// the network watchers have looked at the connection.
void RunHandlers();

} // namespace Platform::Companion
