#pragma once
#include <cstdint>

namespace Platform::Window {

// The virtual-key code for an SDL key code, or 0 for keys without one.
uint8_t VirtualKeyFromSdl(int32_t sdlKey);

} // namespace Platform::Window
