#pragma once
#include <functional>

namespace Platform::System {

// Shows a modal message; the text always goes to stderr too. Without a
// presenter the first button counts as chosen. Returns 1 for the first
// button, 2 for the second, 0 when dismissed otherwise.
int ShowMessageBox(const char* title, const char* text, const char* button1, const char* button2);

// The same without waiting: the answer goes to answered, on the presenter's
// thread once the message was answered there, else before the call returns.
void ShowMessageBoxAsync(const char* title, const char* text, const char* button1, const char* button2,
                         std::function<void(int answer)> answered);

// A presenter shows messages and answers them. Installed with
// onInstallingThread (the window layer, on the thread that runs the window's
// events), only that thread runs it, from ShowQueuedMessages as it runs its
// events: another asking thread waits for the answer, while a message asked
// on that thread itself shows at its next ShowQueuedMessages and answers 1
// at once. Otherwise the asking thread runs it. Replacing or removing a
// presenter on its own thread answers 1 to every message still waiting.
using MessageBoxPresenter = int (*)(const char* title, const char* text, const char* button1, const char* button2);
void SetMessageBoxPresenter(MessageBoxPresenter presenter, bool onInstallingThread = false);
void ShowQueuedMessages();

} // namespace Platform::System
