#pragma once

// The engine's bridge to the operating system for things that are not
// graphics, sound or input.
namespace Zarn {

// Shows a modal message with one button (null label: "OK"); true when the
// first button was chosen. A dismissed message counts as not chosen. Without
// a window the text goes to stderr and the button counts as chosen at once.
bool ShowMessage(const char* text, const char* buttonLabel);

// Opens a UTF-8 address with the system's handler; nothing waits for the
// outcome. Addresses longer than 4095 UTF-16 units are refused.
void OpenUrl(const char* url);

// The store's review and product pages of this package.
void OpenStoreReviewPage();
void OpenStoreProductPage();

// Shows or hides the pointer cursor. The wanted state is kept so the shell
// can apply it again each time the window becomes visible.
void SetCursorVisible(bool visible);
bool IsCursorVisible();

// Ends the application: the shell's loop sees the request and leaves.
void ExitApplication();
bool IsExitRequested();

} // namespace Zarn
