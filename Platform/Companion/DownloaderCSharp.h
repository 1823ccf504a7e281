#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The backend companion's downloader: a GET of the address into a file of
// the local folder (UtilsCSharp::LocalFolder), run on a worker. The file
// appears whole or not at all. Handlers run on the game thread
// (RunHandlers): progress any number of times, then finish or failure.
namespace Platform::Companion {

// No download may fill the disk, whatever the server announces.
inline constexpr uint64_t kMaxDownloadBytes = uint64_t(1) << 30;

class DownloaderCSharp {
public:
  using OnFail = std::function<void(int id, int code)>;
  using OnFinish = std::function<void(int id)>;
  using OnProgress = std::function<void(int id, int64_t done, int64_t total)>;

  void SetFailHandler(OnFail handler) { m_onFail = std::move(handler); }
  void SetFinishHandler(OnFinish handler) { m_onFinish = std::move(handler); }
  void SetProgressHandler(OnProgress handler) { m_onProgress = std::move(handler); }
  // Relative to the local folder, or absolute inside it.
  void SetLocalPath(std::string path) { m_localPath = std::move(path); }
  void SetAddress(std::string address) { m_address = std::move(address); }
  // The most bytes the answer may carry; 0 leaves only kMaxDownloadBytes.
  // A larger answer fails and leaves no file.
  void SetSizeLimit(uint64_t bytes) { m_sizeLimit = bytes; }

  // The download's id; -1 when nothing was started: no address, or a path
  // that leaves the local folder. A failure's code is a status of
  // HttpTransfer.h.
  int Start() const;
  // Downloads started whose handler has not run yet.
  static int InFlight();

private:
  std::string m_localPath;
  std::string m_address;
  uint64_t m_sizeLimit = 0;
  OnFail m_onFail;
  OnFinish m_onFinish;
  OnProgress m_onProgress;
};

} // namespace Platform::Companion
