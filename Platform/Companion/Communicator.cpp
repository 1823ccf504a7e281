#include "Platform/Companion/Communicator.h"

#include "Platform/Companion/AdSystemCallbacks.h"
#include "Platform/Companion/Answers.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"

#include <charconv>
#include <mutex>

namespace Platform::Companion::Communicator {
namespace {

std::mutex g_communicatorMutex;
std::optional<int64_t> g_testServerTime;
// How far the server's clock runs ahead of the device's, in seconds.
int64_t g_serverClockShift = 0;
std::string g_language;
bool g_started = false;
std::shared_ptr<adsystem::impl::ICommunicator> g_callback;

// The platform's wall clock, so that a run started at a date keeps it here.
int64_t DeviceSeconds() { return System::WallClockMicroseconds() / 1000000; }

// The "server-time" answer: the server's UTC seconds at the start, which
// then run on with the device's clock; none keeps the device's own.
int64_t ReadServerClockShift()
{
  const std::string answer = ReadAnswer("server-time");
  int64_t seconds = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), seconds);
  if (answer.empty() || error != std::errc() || end != answer.data() + answer.size() || seconds <= 0)
    return 0;
  return seconds - DeviceSeconds();
}

// Ready (Notify1) when the "communicator" answer says "ready", else failed
// (Notify2), as a start without a server does.
void TellStartAnswer(bool ready)
{
  std::shared_ptr<adsystem::impl::ICommunicator> callback;
  {
    std::lock_guard lock(g_communicatorMutex);
    callback = g_callback;
  }
  if (!callback)
    return;
  if (ready)
    callback->Notify1();
  else
    callback->Notify2();
}

} // namespace

void Create(std::shared_ptr<adsystem::impl::ICommunicator> callback)
{
  std::lock_guard lock(g_communicatorMutex);
  g_callback.swap(callback);
}

std::string GetDeviceId() { return Utils::GetIdentityText(); }

int64_t GetServerTime()
{
  {
    std::lock_guard lock(g_communicatorMutex);
    if (g_testServerTime)
      return *g_testServerTime;
    return DeviceSeconds() + g_serverClockShift;
  }
}

void SetServerTimeForTests(std::optional<int64_t> seconds)
{
  std::lock_guard lock(g_communicatorMutex);
  g_testServerTime = seconds;
}

void SetLanguage(const std::string& code)
{
  std::lock_guard lock(g_communicatorMutex);
  g_language = code;
}

std::string GetLanguage()
{
  std::lock_guard lock(g_communicatorMutex);
  return g_language;
}

void Start()
{
  const int64_t shift = ReadServerClockShift();
  const bool ready = ReadAnswer("communicator") == "ready";
  {
    std::lock_guard lock(g_communicatorMutex);
    g_serverClockShift = shift;
    if (!g_started)
      System::LogTagged("Companion",
                        ready ? "communicator started as told, ready" : "communicator started without a server");
    g_started = true;
  }
  PostHandler([ready] { TellStartAnswer(ready); });
}

void Shutdown()
{
  std::shared_ptr<adsystem::impl::ICommunicator> released;
  std::lock_guard lock(g_communicatorMutex);
  g_started = false;
  released.swap(g_callback);
}

bool IsStarted()
{
  std::lock_guard lock(g_communicatorMutex);
  return g_started;
}

} // namespace Platform::Companion::Communicator
