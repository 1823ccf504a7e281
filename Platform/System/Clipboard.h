#pragma once
#include <string>

namespace Platform::System {

// The system clipboard's text (UTF-8) while the window layer runs; without a
// display the copy stays inside the process. Call on the UI thread.
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

} // namespace Platform::System
