#pragma once
#include <optional>

namespace Platform::System {

// Whether the machine has a network interface that is up and running with
// an address, loopback aside. It says nothing of whether a server answers.
bool IsInternetAvailable();

// Tests fix the answer; nullopt asks the interfaces again.
void SetInternetAvailable(std::optional<bool> available);

} // namespace Platform::System
