#pragma once
#include <optional>

namespace Platform::System {

// What the machine's network offers, as the platform's connection profile
// tells it.
enum class NetworkConnectivityLevel { None = 0, LocalAccess = 1, ConstrainedInternetAccess = 2, InternetAccess = 3 };

struct ConnectionProfile {
  NetworkConnectivityLevel level = NetworkConnectivityLevel::None;
};

// No profile without an interface that is up and running with an address,
// loopback aside; with one, internet access when a default route exists and
// local access otherwise. It says nothing of whether a server answers.
// A "connectivityProbe" of the online settings decides instead: internet
// access while a connection to it can be made, no profile otherwise.
std::optional<ConnectionProfile> GetInternetConnectionProfile();

// Tests fix the answer, a profile or none; UnfixInternetConnectionProfile
// asks the machine again.
void FixInternetConnectionProfile(std::optional<ConnectionProfile> profile);
void UnfixInternetConnectionProfile();

} // namespace Platform::System
