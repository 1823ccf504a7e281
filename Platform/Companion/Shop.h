#pragma once
#include <functional>
#include <optional>
#include <string>

// Stand-in for the companion component's shop value: the communicator's
// object value whose "shop" member names the merchandise shop. Activation
// takes up the "shop" answer (the value as JSON text), given once.
namespace Platform::Companion::Shop {

// The value as JSON text; the program reads it into its own value type.
using Listener = std::function<void(const std::string& json)>;

void Activate();
// Keeps the program's listener until shut down and hands it what
// activation took up, on the game thread (RunHandlers).
void Create(Listener listener);
// Drops what was not taken and the listener.
void Shutdown();
// A value as the component's server would send it (tests).
void Give(const std::string& json);
std::optional<std::string> TakeValue();

} // namespace Platform::Companion::Shop
