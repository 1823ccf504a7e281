#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace adsystem::impl {
class ICommunicator;
}

// Stand-in for the companion component's communicator: no server is asked.
namespace Platform::Companion::Communicator {

// Keeps the program's callback object until shut down.
void Create(std::shared_ptr<adsystem::impl::ICommunicator> callback);

// The companion's identity text, the same in every run with one data folder.
std::string GetDeviceId();
// UTC seconds since 1970: the clock's, moved to the "server-time" answer
// (the server's seconds when the communicator starts), or the time a test
// has set.
int64_t GetServerTime();
void SetServerTimeForTests(std::optional<int64_t> seconds);

void SetLanguage(const std::string& code);
std::string GetLanguage();

// Without a server the start fails at once: the callback object hears
// Notify2 on the game thread (RunHandlers); a "communicator=ready" answer
// makes it hear Notify1, the server's ready, instead.
void Start();
// Releases the callback object.
void Shutdown();
bool IsStarted();

} // namespace Platform::Companion::Communicator
