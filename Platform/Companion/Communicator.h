#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Stand-in for the companion component's communicator: no server is asked.
namespace Platform::Companion::Communicator {

// The companion's identity text, the same in every run with one data folder.
std::string GetDeviceId();
// UTC seconds since 1970: the clock's, or the time a test has set.
int64_t GetServerTime();
void SetServerTimeForTests(std::optional<int64_t> seconds);

void SetLanguage(const std::string& code);
std::string GetLanguage();

void Start();
void Shutdown();
bool IsStarted();

} // namespace Platform::Companion::Communicator
