#pragma once
#include "RVS/Object.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform::Companion {
class UtilsCSharp;
}

// The backend client's one gate to the companion: storage, device and game
// facts, the digest, the transport of requests, downloads, file hashes and
// the network state. Every answer of the companion reaches the client on the
// game thread. A companion that is missing, or a call of it that fails,
// answers the empty value with a warning in the log.
namespace RVS::Utils {

class DownloadListenerI;
class UtilsHelper;
struct Request;

// Failure kinds the request listeners hear.
enum FailureKind : int {
  kFailureUnknown = 0,
  kFailureTimedOut = 8,
  kFailureNoInternet = 9,
  kFailureCannotConnect = 10,
  kFailureUnresolvedHost = 11,
};

class Utils : public Object {
public:
  Utils();
  ~Utils() override;

  std::string GetValue(const std::string& key) const;
  // A stored whole number; 0 when it is absent or not wholly a number.
  template <class T>
  T GetNumber(const std::string& key) const
  {
    const std::string text = GetValue(key);
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
  }
  // False, with a warning, when the store could not be written.
  bool SetValue(const std::string& key, const std::string& value) const;
  std::string GetDeviceId() const;
  std::string GetDeviceLanguage() const;
  std::string GetDeviceModel() const;
  std::string GetDeviceRegion() const;
  std::string GetDeviceOs() const;
  std::string GetGameVersion() const;
  std::string GetLocalFolder() const;
  int GetBuildNumber() const;
  // Milliseconds since 1970; 0 when not available.
  int64_t GetClock() const;
  // Lower-case hex SHA-256 of the text's UTF-8 bytes.
  std::string Digest(const std::string& text) const;

  // Only the latest request sent hears its answer or failure: an older one's
  // is dropped.
  void SendRequest(const std::shared_ptr<Request>& request, const std::string& digest);
  // The download's id, negative when nothing started. The listener is told
  // of the end while it lives; progress goes to the DLC context. A larger
  // answer than sizeLimit bytes fails (0: only the downloader's own bound).
  int DownloadFile(std::weak_ptr<DownloadListenerI> listener, const std::string& address, const std::string& localPath,
                   uint32_t sizeLimit = 0);
  void HashFileAsync(const std::string& path, std::function<void(const std::string& digest)> callback);
  // Game thread: applies the last network report to the helper.
  void UpdateNetworkState();

  UtilsHelper& GetHelper() { return *m_helper; }

  static void WriteDebugOutput(const std::string& text);
  static int ToFailureKind(int companionStatus);

private:
  std::string AskText(const char* what, std::string (Platform::Companion::UtilsCSharp::*call)() const) const;
  std::shared_ptr<Request> CurrentRequest(const std::weak_ptr<Request>& own) const;

  std::unique_ptr<UtilsHelper> m_helper;
  bool m_networkAvailable = false;
  std::unique_ptr<Platform::Companion::UtilsCSharp> m_companion;
  std::weak_ptr<Request> m_currentRequest;
  // Handlers that come after this object is gone find this expired.
  std::shared_ptr<int> m_alive = std::make_shared<int>();
};

} // namespace RVS::Utils
