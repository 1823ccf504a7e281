#pragma once

namespace Ovenfly {

// True while the last pointer input came from a mouse or pen, false for
// touch; the game states copy it from the platform each frame.
inline bool g_bMouseInput = false;

} // namespace Ovenfly
