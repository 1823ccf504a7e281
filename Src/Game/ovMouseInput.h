#pragma once
#include <atomic>

namespace Ovenfly {

// Set by the platform shell for every pointer event, on its own thread:
// true for a mouse or pen, false for touch.
inline std::atomic<bool> g_bMouseInputActive{true};

// The game thread's copy: true while the last pointer input came from a
// mouse or pen. Taken over once per frame, so that a frame's questions all
// get answers from the same device.
inline bool g_bMouseInput = true;

// Copied from the shell's flag at every pointer press: whether the last
// press came from a mouse or pen. Touch lifts a dragged item above the finger.
inline bool g_bMousePointer = true;

inline void TakeMouseInputMode() { g_bMouseInput = g_bMouseInputActive.load(std::memory_order_relaxed); }

} // namespace Ovenfly
