#pragma once

namespace Ovenfly {

// Game thread, each frame: takes the companion's social-network answers and
// acts on them. Its ad system, points and update check answer through their
// callback objects instead, also on the game thread.
void PollPlatformResults();

} // namespace Ovenfly
