#include "RVS/Utils/Utils.h"

#include "Platform/Companion/AsyncHashCSharp.h"
#include "Platform/Companion/DownloaderCSharp.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/Companion/UtilsCSharp.h"
#include "Platform/System/Log.h"
#include "RVS/Context/DLCI.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Utils/DownloadListenerI.h"
#include "RVS/Utils/Request.h"
#include "RVS/Utils/UtilsHelper.h"

namespace RVS::Utils {
namespace {

using Platform::System::LogTagged;

void WarnNoCompanion(const char* call) { LogTagged("RVS", "no companion utility object for %s", call); }

} // namespace

Utils::Utils()
{
  if (Platform::Companion::ActivateClass("RVS.UtilsCSharp"))
    m_companion = std::make_unique<Platform::Companion::UtilsCSharp>();
  if (m_companion) {
    m_companion->SetNetworkHandler([this, alive = std::weak_ptr<int>(m_alive)](bool available) {
      if (alive.expired())
        return;
      m_networkAvailable = available;
      if (m_helper)
        Post([this, alive](Object*) {
          if (!alive.expired())
            UpdateNetworkState();
        });
    });
    m_companion->StartNetworkWatching();
  }
  m_helper = std::make_unique<UtilsHelper>(*this);
}

Utils::~Utils() = default;

std::string Utils::GetValue(const std::string& key) const
{
  if (!m_companion) {
    WarnNoCompanion("reading a value");
    return {};
  }
  return m_companion->ReadValue(key);
}

bool Utils::SetValue(const std::string& key, const std::string& value) const
{
  if (!m_companion) {
    WarnNoCompanion("storing a value");
    return false;
  }
  if (m_companion->StoreValue(key, value))
    return true;
  LogTagged("RVS", "cannot store \"%s\"", key.c_str());
  return false;
}

std::string Utils::AskText(const char* what, std::string (Platform::Companion::UtilsCSharp::*call)() const) const
{
  if (!m_companion) {
    WarnNoCompanion(what);
    return {};
  }
  return (m_companion.get()->*call)();
}

using Platform::Companion::UtilsCSharp;
std::string Utils::GetDeviceId() const { return AskText("the device id", &UtilsCSharp::DeviceId); }
std::string Utils::GetDeviceLanguage() const { return AskText("the device language", &UtilsCSharp::DeviceLanguage); }
std::string Utils::GetDeviceModel() const { return AskText("the device model", &UtilsCSharp::DeviceModel); }
std::string Utils::GetDeviceRegion() const { return AskText("the device region", &UtilsCSharp::DeviceRegion); }
std::string Utils::GetDeviceOs() const { return AskText("the operating system", &UtilsCSharp::OperatingSystem); }
std::string Utils::GetGameVersion() const { return AskText("the game version", &UtilsCSharp::GameVersion); }
std::string Utils::GetLocalFolder() const { return AskText("the local folder", &UtilsCSharp::LocalFolder); }

int Utils::GetBuildNumber() const
{
  if (!m_companion) {
    WarnNoCompanion("the build number");
    return 0;
  }
  return m_companion->BuildNumber();
}

int64_t Utils::GetClock() const { return m_companion ? m_companion->Clock() : 0; }

std::string Utils::Digest(const std::string& text) const
{
  if (!m_companion) {
    WarnNoCompanion("a digest");
    return {};
  }
  return m_companion->Digest(text);
}

std::shared_ptr<Request> Utils::CurrentRequest(const std::weak_ptr<Request>& own) const
{
  std::shared_ptr<Request> request = own.lock();
  return request && request == m_currentRequest.lock() ? request : nullptr;
}

void Utils::SendRequest(const std::shared_ptr<Request>& request, const std::string& digest)
{
  m_currentRequest = request;
  const std::weak_ptr<Request> own = request;
  const std::weak_ptr<int> alive = m_alive;
  auto onFail = [this, alive, own](const std::string& message, int status) {
    if (alive.expired())
      return;
    if (std::shared_ptr<Request> current = CurrentRequest(own))
      current->failureListeners.Notify(message, ToFailureKind(status));
  };
  if (!m_companion) {
    WarnNoCompanion("a request");
    Platform::Companion::PostHandler([onFail] { onFail("no companion", Platform::Companion::kStatusOther); });
    return;
  }
  Platform::Companion::RequestCSharp call;
  call.SetAddress(request->url);
  call.SetBody(request->body);
  call.SetDigest(digest);
  call.SetSuccessHandler([this, alive, own](const std::string& body, const std::string& answerDigest) {
    if (alive.expired())
      return;
    if (std::shared_ptr<Request> current = CurrentRequest(own))
      current->responseListeners.Notify(body, answerDigest);
  });
  call.SetFailHandler(onFail);
  m_companion->RunRequest(call);
}

int Utils::DownloadFile(std::weak_ptr<DownloadListenerI> listener, const std::string& address,
                        const std::string& localPath, uint32_t sizeLimit)
{
  Platform::Companion::DownloaderCSharp download;
  download.SetAddress(address);
  download.SetLocalPath(localPath);
  download.SetSizeLimit(sizeLimit);
  download.SetFailHandler([listener](int id, int code) {
    if (auto alive = listener.lock())
      alive->OnFail(id, code);
  });
  download.SetFinishHandler([listener](int id) {
    if (auto alive = listener.lock())
      alive->OnFinish(id);
  });
  download.SetProgressHandler([this, alive = std::weak_ptr<int>(m_alive)](int id, int64_t done, int64_t total) {
    if (!alive.expired() && GetDLC())
      GetDLC()->OnDownloadProgress(id, done, total);
  });
  return download.Start();
}

void Utils::HashFileAsync(const std::string& path, std::function<void(const std::string&)> callback)
{
  // An empty callback would throw on the game thread, in the frame's poll.
  if (!callback) {
    LogTagged("RVS", "hash of \"%s\" asked without a callback", path.c_str());
    return;
  }
  if (!m_companion) {
    WarnNoCompanion("a file hash");
    return;
  }
  Platform::Companion::AsyncHashCSharp hash;
  hash.SetPath(path);
  hash.SetFinishHandler(std::move(callback));
  m_companion->RunHash(hash);
}

void Utils::UpdateNetworkState()
{
  UtilsHelper& helper = *m_helper;
  if (m_networkAvailable && !helper.m_online) {
    helper.m_online = true;
    helper.m_connectivityListeners.Notify(true);
    if (helper.m_outage && GetSession() && GetSession()->IsConnected())
      helper.m_outage = false;
  } else if (!m_networkAvailable && helper.m_online) {
    helper.m_online = false;
    helper.m_connectivityListeners.Notify(false);
    helper.m_outage = true;
  }
}

void Utils::WriteDebugOutput(const std::string& text) { LogTagged("RVS", "%s", text.c_str()); }

int Utils::ToFailureKind(int companionStatus)
{
  switch (companionStatus) {
  case 404:
  case Platform::Companion::kStatusUnresolvedHost:
    return kFailureUnresolvedHost;
  case 408:
  case 504:
  case Platform::Companion::kStatusTimedOut:
    return kFailureTimedOut;
  case 503:
  case Platform::Companion::kStatusCannotConnect:
    return kFailureCannotConnect;
  case Platform::Companion::kStatusNoNetwork:
    return kFailureNoInternet;
  default:
    return kFailureUnknown;
  }
}

} // namespace RVS::Utils
