#pragma once

// The engine's bridge to the operating system for things that are not
// graphics, sound or input.
namespace Zarn {

// Shows a modal message with one button (null label: "OK"); true when the
// first button was chosen.
bool ShowMessage(const char* text, const char* buttonLabel);

// Ends the application: the shell's loop sees the request and leaves.
void ExitApplication();
bool IsExitRequested();

} // namespace Zarn
