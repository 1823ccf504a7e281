#pragma once
#include <optional>
#include <string>

namespace Platform::System {

// Hands an address to the desktop's opener without waiting for the outcome.
// The opener runs as its own process with the address as its one argument;
// no shell ever sees the address. Without an opener the address is only
// logged. Empty addresses, ones starting with '-' and ones with control
// characters are refused. Answers whether the opener program was started.
bool LaunchUrl(const std::string& url);

// nullopt (the default): "xdg-open" from PATH when a display is present,
// else none. An empty string: none (headless runs). Otherwise the path of the
// program to run (tests use a fake one).
void SetUrlOpener(std::optional<std::string> program);

} // namespace Platform::System
