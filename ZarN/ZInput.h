#pragma once

// Per-frame input state fed by the window's entry points.
namespace Zarn {

void UpdatePointers();
void UpdateKeyboard();

} // namespace Zarn
