#pragma once
#include <string>

// Stand-in for the companion component's utilities beside its storage (the
// platform's local settings) and its notifications (LocalNotifications.h).
namespace Platform::Companion::Utils {

// A random text made on first use and kept in the data folder, the same for
// every later call and run with that folder. Empty when it cannot be kept.
std::string GetIdentityText();

// Percent-encodes every byte but the unreserved characters (letters, digits
// and "-._~"), in upper-case hexadecimal.
std::string EscapeText(const std::string& text);

// The window's smallest size, taken by the next ApplyViewSettings (UI thread).
void SetWindowSizeHint(int width, int height);
void ApplyViewSettings();

} // namespace Platform::Companion::Utils
