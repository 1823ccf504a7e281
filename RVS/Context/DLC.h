#pragma once
#include "RVS/Context/DLCI.h"
#include "RVS/Object.h"
#include "RVS/Utils/DownloadListenerI.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace RVS::Context {

// One file of the content list.
struct DLCFile {
  std::string name;
  // On the server.
  std::string folder;
  // Of the unpacked content, as the companion's file hash writes it; empty
  // when the content is not checked.
  std::string hash;
  uint32_t size = 0;
  // False: fetched from the session's server instead.
  bool useContentServers = true;
  // 1 while a transfer of the file runs; carried over to a new list.
  int32_t downloading = 0;
};

// What the library's user hears of its downloads, on the game thread.
class DLCListener {
public:
  virtual ~DLCListener() = default;
  // file: none when the current list no longer holds the file.
  virtual void OnDownloadFailed(const DLCFile* file, int32_t code) = 0;
  virtual void OnDownloadProgress(const DLCFile& file, uint64_t received, uint64_t total) = 0;
  virtual void OnDownloadComplete(const DLCFile& file) = 0;
};

// The downloadable content the backend announces: its list, kept on the
// device per game version, and the downloads, each tried on the content
// servers in list order, unpacked into "DLC/" and checked against its hash.
// Everything runs on the game thread; only the progress reports are locked.
class DLC : public Object, public Utils::DownloadListenerI, public DLCI {
public:
  enum Result : int32_t {
    Started = 0,
    // Only from StartDownload.
    FileNotFound = 1,
    AlreadyDownloading = 2,
    EndOfServers = 3,
    ServersNotExist = 4,
  };
  // Failure codes beside the companion's own.
  static constexpr int32_t kFailedUnpackWrite = 0;
  static constexpr int32_t kFailedCheck = 5;
  // (file or none, its unpacked content matches the hash)
  using CheckCallback = std::function<void(DLCFile* file, bool matches)>;

  DLC();
  ~DLC() override;

  // Replaces the list; false, keeping the old one, when it is not a list.
  bool ParseDLC(const nlohmann::json& list, bool fromStorage);
  // The first start: the stored list, then progress on every update.
  void Restore();
  DLCFile* FindFile(const std::string& name) const;
  // Downloads a listed file, from the first content server on.
  Result StartDownload(const std::string& name, std::weak_ptr<DLCListener> listener);
  // Tries the servers from that index on until one starts a transfer.
  Result Download(const DLCFile& file, std::weak_ptr<DLCListener> listener, int32_t serverIndex);
  void CheckAsync(const std::string& name, CheckCallback callback);
  // The manager's update: the latest changed progress of each download.
  void DeliverProgress(float frameTime);

  void OnFail(int id, int code) override;
  void OnFinish(int id) override;
  void OnDownloadProgress(int id, int64_t done, int64_t total) override;
  std::string GetContentId() const override { return m_contentId; }

  const std::vector<std::string>& GetContentServers() const { return m_contentServers; }
  std::vector<int> GetRunningIds() const;

private:
  struct DownloadInfo;
  struct ProgressReport {
    uint64_t received = 0;
    uint64_t total = 0;
    bool changed = false;
  };

  std::string StorageKey() const;
  std::string SourceAddress(const DLCFile& file, size_t serverIndex) const;
  void RetryNextServer(const std::string& name, const std::weak_ptr<DLCListener>& listener, int32_t serverIndex);
  void Fail(const std::string& name, const std::weak_ptr<DLCListener>& listener, int32_t code);
  // The running download's record, which no longer runs; none when unknown.
  std::unique_ptr<DownloadInfo> TakeDownload(int id);

  std::map<int, std::unique_ptr<DownloadInfo>> m_running;
  std::map<std::string, std::unique_ptr<DLCFile>> m_files;
  std::vector<std::string> m_contentServers;
  std::string m_contentId;
  std::map<int, ProgressReport> m_progress;
  std::mutex m_progressLock;
  // Not owning: the downloader and posted work hold weak copies, which
  // expire with this object.
  std::shared_ptr<DLC> m_self;
};

} // namespace RVS::Context
