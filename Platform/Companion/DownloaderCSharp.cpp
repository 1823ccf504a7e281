/*
 * Fetches an address on a pool worker into a ".part" file beside the target and renames it once
 * the transfer has fully succeeded. The worker never calls the caller's handlers itself: progress
 * and the final result are posted to the handler queue, where the posting order puts progress
 * before the result. An atomic counter links the two ends, raised in Start and lowered by the
 * final handler.
 */
#include "Platform/Companion/DownloaderCSharp.h"

#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/HttpTransfer.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

namespace Platform::Companion {
namespace {

namespace fs = std::filesystem;

std::atomic<int> g_lastDownloadId{0};
std::atomic<int> g_downloadsInFlight{0};

// The target inside the local folder, or empty when the path leaves it.
fs::path TargetInsideLocalFolder(const std::string& path)
{
  const fs::path folder = fs::path(System::GetDataFolder()).lexically_normal();
  const fs::path target = (folder / path).lexically_normal();
  const fs::path inside = target.lexically_relative(folder);
  // Relative to the folder, "../x" begins with "..", the folder itself is ".", and a path such as
  // "maps/" has no file name; all are refused before an id is used up.
  if (path.empty() || inside.empty() || *inside.begin() == ".." || *inside.begin() == "." || !target.has_filename())
    return {};
  return target;
}

} // namespace

int DownloaderCSharp::InFlight() { return g_downloadsInFlight; }

int DownloaderCSharp::Start() const
{
  const fs::path target = TargetInsideLocalFolder(m_localPath);
  if (m_address.empty() || target.empty()) {
    System::LogTagged("Companion", "download of \"%s\" to \"%s\" not started", m_address.c_str(), m_localPath.c_str());
    return -1;
  }
  const int id = ++g_lastDownloadId;
  ++g_downloadsInFlight;
  // The lambda works on a copy, so the caller may change or destroy its downloader once Start
  // returns.
  System::RunAsync(
    [download = *this, id, target] {
      const fs::path part = target.string() + ".part";
      std::error_code ignored;
      fs::create_directories(target.parent_path(), ignored);
      TransferOutcome outcome;
      const uint64_t limit =
        download.m_sizeLimit > 0 ? std::min(download.m_sizeLimit, kMaxDownloadBytes) : kMaxDownloadBytes;
      uint64_t received = 0;
      {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        HttpTransfer transfer(download.m_address);
        transfer.SetSink([&file, &received, limit](const char* bytes, size_t length) {
          // Counted before the test, so that received ends above limit and the check after the
          // transfer can tell an oversized answer from a failed write.
          received += length;
          return received <= limit && bool(file.write(bytes, std::streamsize(length)));
        });
        transfer.SetProgress([&download, id](int64_t done, int64_t total) {
          if (download.m_onProgress)
            PostHandler([onProgress = download.m_onProgress, id, done, total] { onProgress(id, done, total); });
        });
        outcome = file ? transfer.Perform() : TransferOutcome{false, kStatusOther, "cannot write " + part.string()};
        if (received > limit)
          outcome = {false, kStatusOther, "larger than " + std::to_string(limit) + " bytes"};
        // Buffered bytes may meet a full disk only here.
        if (outcome.succeeded && !file.flush())
          outcome = {false, kStatusOther, "cannot write " + part.string()};
      }
      if (outcome.succeeded)
        fs::rename(part, target, ignored);
      if (outcome.succeeded && ignored)
        outcome = {false, kStatusOther, "cannot move " + part.string() + ": " + ignored.message()};
      if (!outcome.succeeded) {
        fs::remove(part, ignored);
        System::LogTagged("Companion", "download %d failed: %s", id, outcome.message.c_str());
      }
      PostHandler([download, id, outcome] {
        // Lowered ahead of the handler, so a handler that asks InFlight no longer counts its own
        // download.
        --g_downloadsInFlight;
        if (outcome.succeeded) {
          if (download.m_onFinish)
            download.m_onFinish(id);
        } else if (download.m_onFail) {
          download.m_onFail(id, outcome.status);
        }
      });
    },
    System::WorkItemPriority::Normal);
  return id;
}

} // namespace Platform::Companion
