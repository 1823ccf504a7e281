#pragma once

namespace Platform::System {

// Shows a modal message. Without a window the text goes to stderr and the
// first button counts as chosen. Returns 1 for the first button, 2 for the
// second, 0 when dismissed otherwise.
int ShowMessageBox(const char* title, const char* text, const char* button1, const char* button2);

// The window layer installs a graphical presenter once a window exists. Each
// call gets its own answer (0 when dismissed). Called on the thread that runs
// the window's events, a presenter must not wait for the user: it queues the
// message and answers 1 at once.
using MessageBoxPresenter = int (*)(const char* title, const char* text, const char* button1, const char* button2);
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

} // namespace Platform::System
