#include "Platform/Companion/UtilsCSharp.h"

#include "Platform/Companion/AsyncHashCSharp.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/Companion/Sha256.h"
#include "Platform/Companion/SystemInfo.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Languages.h"
#include "Platform/System/LocalSettings.h"
#include "Platform/System/Locale.h"
#include "Platform/System/Package.h"

#include <mutex>
#include <optional>
#include <vector>

namespace Platform::Companion {

struct UtilsCSharp::Watch {
  NetworkStatusChanged handler;
  bool started = false;
  std::optional<bool> reported;
};

namespace {

constexpr uint64_t kWatchIntervalMs = 1000;

std::mutex g_watchLock;
std::vector<std::weak_ptr<UtilsCSharp::Watch>> g_watches;
uint64_t g_lastWatchTick = 0;

bool NetworkAvailable() { return System::GetInternetConnectionProfile().has_value(); }

// Posts the availability when it differs from the last report.
void ReportIfChanged(const std::shared_ptr<UtilsCSharp::Watch>& watch, bool available)
{
  if (watch->reported == available || !watch->handler)
    return;
  watch->reported = available;
  PostHandler([handler = watch->handler, available] { handler(available); });
}

std::string PreferredLanguage()
{
  const std::vector<std::string> languages = System::GetPreferredLanguages();
  return languages.empty() ? std::string() : languages.front();
}

} // namespace

void CheckNetworkWatchers()
{
  std::lock_guard hold(g_watchLock);
  if (g_watches.empty())
    return;
  const uint64_t now = System::TickMilliseconds();
  if (now - g_lastWatchTick < kWatchIntervalMs)
    return;
  g_lastWatchTick = now;
  const bool available = NetworkAvailable();
  std::erase_if(g_watches, [](const auto& weak) { return weak.expired(); });
  for (const auto& weak : g_watches)
    if (auto watch = weak.lock(); watch && watch->started)
      ReportIfChanged(watch, available);
}

UtilsCSharp::UtilsCSharp() : m_watch(std::make_shared<Watch>()) {}

UtilsCSharp::~UtilsCSharp()
{
  std::lock_guard hold(g_watchLock);
  m_watch.reset();
  std::erase_if(g_watches, [](const auto& weak) { return weak.expired(); });
}

int UtilsCSharp::BuildNumber() const { return System::GetPackageVersion().build; }

std::string UtilsCSharp::Digest(const std::string& text) const { return Sha256Hex(text); }

std::string UtilsCSharp::DeviceId() const { return Utils::GetIdentityText(); }

std::string UtilsCSharp::DeviceLanguage() const { return PreferredLanguage(); }

std::string UtilsCSharp::DeviceModel() const { return SystemInfo::GetDeviceModel(); }

std::string UtilsCSharp::DeviceRegion() const
{
  const std::optional<System::LocaleInfo> locale = System::ResolveLocale(PreferredLanguage());
  if (!locale)
    return {};
  const size_t dash = locale->name.rfind('-');
  return dash == std::string::npos ? std::string() : locale->name.substr(dash + 1);
}

void UtilsCSharp::RunHash(const AsyncHashCSharp& hash) const { hash.Run(); }

std::string UtilsCSharp::OperatingSystem() const { return SystemInfo::GetOperatingSystem(); }

std::string UtilsCSharp::LocalFolder() const { return System::GetDataFolder(); }

int64_t UtilsCSharp::Clock() const { return System::WallClockMicroseconds() / 1000; }

std::string UtilsCSharp::GameVersion() const
{
  const System::SPackageVersion version = System::GetPackageVersion();
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.build) +
         "." + std::to_string(version.revision);
}

void UtilsCSharp::StartNetworkWatching()
{
  std::lock_guard hold(g_watchLock);
  if (m_watch->started)
    return;
  m_watch->started = true;
  g_watches.push_back(m_watch);
  ReportIfChanged(m_watch, NetworkAvailable());
}

std::string UtilsCSharp::ReadValue(const std::string& key) const { return System::ReadLocalValue(key); }

void UtilsCSharp::RunRequest(const RequestCSharp& request) const { request.Run(); }

void UtilsCSharp::SetNetworkHandler(NetworkStatusChanged handler)
{
  std::lock_guard hold(g_watchLock);
  m_watch->handler = std::move(handler);
}

bool UtilsCSharp::StoreValue(const std::string& key, const std::string& value) const
{
  return System::StoreLocalValue(key, value);
}

} // namespace Platform::Companion
