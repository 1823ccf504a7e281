#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The backend companion's utility object: build and device facts, the local
// folder, the clock, the program's persistent store, the digest, and the
// runners of requests and file hashes. Handlers run on the game thread
// (HandlerQueue.h).
namespace Platform::Companion {

class AsyncHashCSharp;
class RequestCSharp;

class UtilsCSharp {
public:
  using NetworkStatusChanged = std::function<void(bool available)>;

  UtilsCSharp();
  ~UtilsCSharp();
  UtilsCSharp(const UtilsCSharp&) = delete;
  UtilsCSharp& operator=(const UtilsCSharp&) = delete;

  int BuildNumber() const;
  // SHA-256 of the text's bytes, in lower-case hex.
  std::string Digest(const std::string& text) const;
  std::string DeviceId() const;
  std::string DeviceLanguage() const;
  std::string DeviceModel() const;
  std::string DeviceRegion() const;
  void RunHash(const AsyncHashCSharp& hash) const;
  std::string OperatingSystem() const;
  // Ends with '/'.
  std::string LocalFolder() const;
  // Milliseconds since 1970, from the wall clock tests can replace.
  int64_t Clock() const;
  std::string GameVersion() const;
  // Reports the connection's availability now, then whenever a poll finds
  // it changed (looked at once a second of the tick clock at most).
  void StartNetworkWatching();
  // Empty when absent.
  std::string ReadValue(const std::string& key) const;
  void RunRequest(const RequestCSharp& request) const;
  void SetNetworkHandler(NetworkStatusChanged handler);
  // False when the store could not be written.
  bool StoreValue(const std::string& key, const std::string& value) const;

  struct Watch;

private:
  std::shared_ptr<Watch> m_watch;
};

// Called by RunHandlers: lets each watching utility object report a change.
void CheckNetworkWatchers();

} // namespace Platform::Companion
