#include "Platform/Companion/Communicator.h"

#include "Platform/Companion/AdSystemCallbacks.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Log.h"

#include <chrono>
#include <mutex>

namespace Platform::Companion::Communicator {
namespace {

std::mutex g_communicatorMutex;
std::optional<int64_t> g_testServerTime;
std::string g_language;
bool g_started = false;
std::shared_ptr<adsystem::impl::ICommunicator> g_callback;

void TellStartFailed()
{
  std::shared_ptr<adsystem::impl::ICommunicator> callback;
  {
    std::lock_guard lock(g_communicatorMutex);
    callback = g_callback;
  }
  if (callback)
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
  }
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count();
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
  {
    std::lock_guard lock(g_communicatorMutex);
    if (!g_started)
      System::LogTagged("Companion", "communicator started without a server");
    g_started = true;
  }
  PostHandler(TellStartFailed);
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
