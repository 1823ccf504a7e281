/*
 * Keeps the list of downloadable files and carries each download from server choice to checked
 * content. ParseDLC fills the list, from an answer or through Restore from storage. StartDownload
 * marks the file and calls Download, which records the transfer in m_running under the
 * downloader's id. OnFail and OnFinish take that record out again and either finish, report a
 * failure or go on with the next content server. Progress takes a path of its own:
 * OnDownloadProgress notes the figures under m_progressLock, and DeliverProgress posts them to the
 * listener on the next update.
 */
#include "RVS/Context/DLC.h"

#include "Platform/System/BoundedJson.h"
#include "RVS/Context/Server.h"
#include "RVS/Context/SessionI.h"
#include "RVS/Context/Settings.h"
#include "RVS/ManagerListener.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/ExtractZip.h"
#include "RVS/Utils/ListenerList.h"
#include "RVS/Utils/Utils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace RVS::Context {
namespace {

using Utils::kWarning;
using Utils::LogThrough;

constexpr char kStorageKeyPrefix[] = "RVS::DLC::DLC::";
constexpr char kFolder[] = "DLC";
constexpr char kZipEnding[] = ".zip";

// A name that can only stand for a file directly in "DLC/".
bool IsPlainFileName(const std::string& name)
{
  // The explicit length 3 makes the zero character part of the searched set. "pack.zip" passes,
  // "a/b" and ".." do not.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool IsList(const nlohmann::json& list)
{
  if (!list.is_object() || !list.contains("cid") || !list.contains("files") || !list.contains("href"))
    return false;
  if (!list["cid"].is_string() || !list["files"].is_object() || !list["href"].is_array())
    return false;
  // One server that is not a string refuses the whole list, since ParseDLC reads each entry as a
  // string after it has cleared the old list.
  for (const nlohmann::json& server : list["href"])
    if (!server.is_string())
      return false;
  return true;
}

// Lenient on purpose of the defaults: a field that is absent or of another type keeps its DLCFile
// default, and a value that is no object still gives a record with just the name.
std::unique_ptr<DLCFile> ReadFile(const std::string& name, const nlohmann::json& value)
{
  auto file = std::make_unique<DLCFile>();
  file->name = name;
  if (!value.is_object())
    return file;
  if (auto folder = value.find("p"); folder != value.end() && folder->is_string())
    file->folder = folder->get<std::string>();
  if (auto hash = value.find("h"); hash != value.end() && hash->is_string())
    file->hash = hash->get<std::string>();
  if (auto size = value.find("s"); size != value.end() && size->is_number()) {
    const double bytes = size->get<double>();
    // The range is tested before the cast, because converting a double that does not fit into
    // uint32_t is undefined. Outside it the size stays 0.
    if (bytes >= 0 && bytes <= double(std::numeric_limits<uint32_t>::max()))
      file->size = uint32_t(bytes);
  }
  if (auto cdn = value.find("cdn"); cdn != value.end() && cdn->is_boolean())
    file->useContentServers = cdn->get<bool>();
  return file;
}

std::string ArchivePath(const std::string& name) { return std::string(kFolder) + "/" + name; }

// An archive "x.zip" holds the content "x"; any other archive a file of its
// own name.
std::string CheckedPath(const std::string& name)
{
  std::string path = ArchivePath(name);
  // sizeof counts the closing zero, so the ending is 4 characters long: "DLC/pack.zip" becomes
  // "DLC/pack", and "DLC/pack.bin" stays as it is.
  const size_t ending = sizeof kZipEnding - 1;
  if (path.size() >= ending && path.compare(path.size() - ending, ending, kZipEnding) == 0)
    path.resize(path.size() - ending);
  return path;
}

bool HasScheme(const std::string& base)
{
  return base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
}

} // namespace

// One running transfer. It holds a copy of the file's record, because ParseDLC may destroy the
// listed one while the transfer runs.
struct DLC::DownloadInfo {
  DLCFile file;
  std::weak_ptr<DLCListener> listener;
  int32_t serverIndex = 0;
  // Replaced with every posted progress call: the one before, not run yet,
  // then finds its handle gone, as it does once the download ends.
  std::shared_ptr<int> progressHandle;

  void PostProgress(const Object& poster, uint64_t received, uint64_t total)
  {
    if (listener.expired())
      return;
    progressHandle = std::make_shared<int>();
    // Everything is captured by value, as this record may be gone when the call runs. The handle
    // is held weakly, so it expires with the record or with the next progress call.
    poster.Post([handle = std::weak_ptr<int>(progressHandle), listener = listener, file = file, received,
                 total](Object*) {
      if (handle.expired())
        return;
      if (auto alive = listener.lock())
        alive->OnDownloadProgress(file, received, total);
    });
  }
};

// The deleter does nothing: the pointer exists just to hand out weak copies and must not delete
// the object.
DLC::DLC() : m_self(this, [](DLC*) {}) {}

// Expires the weak copies before the members are destroyed.
DLC::~DLC() { m_self.reset(); }

std::string DLC::StorageKey() const
{
  return kStorageKeyPrefix + (GetSettings() ? GetSettings()->gameVersion : std::string());
}

bool DLC::ParseDLC(const nlohmann::json& list, bool fromStorage)
{
  // The check comes before anything is cleared, so a refused list leaves the current one usable.
  if (!IsList(list)) {
    LogThrough(*this, kWarning, "DLC::ParseDLC Failed('<red>json parse error</>')");
    return false;
  }
  // Destroys the records, so pointers from FindFile do not outlive a new list.
  m_files.clear();
  m_contentServers.clear();
  m_contentId = list["cid"].get<std::string>();
  for (const nlohmann::json& server : list["href"])
    m_contentServers.push_back(server.get<std::string>());
  for (const auto& [name, value] : list["files"].items()) {
    if (!IsPlainFileName(name)) {
      LogThrough(*this, kWarning, "DLC::ParseDLC('<red>%s</>', '<red>not a file name</>')", name.c_str());
      continue;
    }
    m_files[name] = ReadFile(name, value);
  }
  // By default dump throws on text that is not valid UTF-8; the replace handler writes a
  // substitute character instead.
  if (GetUtils())
    GetUtils()->SetValue(StorageKey(), list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  // The new records start with downloading at 0. Copying the mark from the running transfers keeps
  // StartDownload from starting a second one for the same file.
  for (const auto& [id, info] : m_running)
    if (DLCFile* file = FindFile(info->file.name))
      file->downloading = info->file.downloading;
  // The listener is told from posted work, after this call; by then the object or the listener may
  // be gone, so both are tested again.
  if (GetListener())
    Post([this, alive = std::weak_ptr<DLC>(m_self), fromStorage](Object*) {
      if (!alive.expired() && GetListener())
        GetListener()->OnDLCUpdated(this, fromStorage);
    });
  return true;
}

void DLC::Restore()
{
  const std::string text = GetUtils() ? GetUtils()->GetValue(StorageKey()) : std::string();
  if (!text.empty()) {
    nlohmann::json list;
    std::string why;
    if (Platform::System::ParseBoundedJson(text, list, {}, &why))
      ParseDLC(list, true);
    else
      Utils::LogThrough(*this, Utils::kWarning, "The stored DLC list is damaged (%s); dropped", why.c_str());
  }
  // The callback added to the manager may outlive this object, hence the weak copy tested before
  // each delivery.
  if (GetManager())
    GetManager()->GetUpdateListeners().Add([this, alive = std::weak_ptr<DLC>(m_self)](float frameTime) {
      if (!alive.expired())
        DeliverProgress(frameTime);
    });
}

DLCFile* DLC::FindFile(const std::string& name) const
{
  auto found = m_files.find(name);
  return found == m_files.end() ? nullptr : found->second.get();
}

DLC::Result DLC::StartDownload(const std::string& name, std::weak_ptr<DLCListener> listener)
{
  DLCFile* file = FindFile(name);
  if (!file) {
    LogThrough(*this, kWarning, "DLC::StartDownload('<red>%s</>', '<red>File not found</>')", name.c_str());
    return FileNotFound;
  }
  // A second transfer would write the same files.
  if (file->downloading) {
    LogThrough(*this, kWarning, "DLC::StartDownload('<red>%s</>', '<red>already downloading</>')", name.c_str());
    return AlreadyDownloading;
  }
  // Set before Download, which copies the record into the transfer's info; ParseDLC later reads
  // the mark from that copy. It is taken back when nothing started.
  file->downloading = 1;
  const Result result = Download(*file, std::move(listener), 0);
  if (result != Started)
    file->downloading = 0;
  return result;
}

std::string DLC::SourceAddress(const DLCFile& file, size_t serverIndex) const
{
  const Server* server = GetSession() ? GetSession()->GetServer() : nullptr;
  if (!server) {
    LogThrough(*this, kWarning, "DLC::Download('<red>%s</>', '<red>no server</>')", file.name.c_str());
    return {};
  }
  std::string base = m_contentServers[serverIndex];
  // A file that does not use the content servers gets the same address for every index, so the
  // length of the server list still sets how many attempts it has.
  if (!file.useContentServers) {
    // The port belongs to the host's address.
    base = server->host;
    if (server->port != 0)
      base += ":" + std::to_string(server->port);
  }
  if (!HasScheme(base))
    base = (server->secure ? "https://" : "http://") + base;
  // The scheme is in front by now, so base is not empty and back() is valid. The parts are joined
  // with slashes: path "game", folder "v2" and name "pack.zip" add "game/v2/pack.zip".
  if (base.back() != '/')
    base += '/';
  if (!server->path.empty())
    base += server->path + "/";
  return base + file.folder + "/" + file.name;
}

DLC::Result DLC::Download(const DLCFile& file, std::weak_ptr<DLCListener> listener, int32_t serverIndex)
{
  // A negative index starts at the first server. A server is passed over when it gives no address
  // or the downloader returns a negative id.
  for (size_t index = size_t(std::max(serverIndex, 0)); index < m_contentServers.size(); ++index) {
    const std::string address = SourceAddress(file, index);
    const int id = address.empty() || !GetUtils()
                     ? -1
                     : GetUtils()->DownloadFile(std::weak_ptr<DLC>(m_self), address, ArchivePath(file.name), file.size);
    if (id < 0)
      continue;
    auto info = std::make_unique<DownloadInfo>();
    info->file = file;
    // Moving inside the loop is fine, because this pass ends in a return.
    info->listener = std::move(listener);
    info->serverIndex = int32_t(index);
    m_running[id] = std::move(info);
    return Started;
  }
  const bool any = !m_contentServers.empty();
  LogThrough(*this, kWarning, "DLC::Download('<red>failed</>', '<red>%s</>', '<red>%s</>')", file.name.c_str(),
             any ? "DLC::Result::EndOfServers" : "DLC::Result::ServersNotExist");
  return any ? EndOfServers : ServersNotExist;
}

// Ends the bookkeeping of a transfer: its running entry and its pending progress go together. The
// caller owns the result, and once that is destroyed, progress calls still waiting are dropped.
std::unique_ptr<DLC::DownloadInfo> DLC::TakeDownload(int id)
{
  auto found = m_running.find(id);
  if (found == m_running.end())
    return nullptr;
  std::unique_ptr<DownloadInfo> info = std::move(found->second);
  m_running.erase(found);
  std::lock_guard hold(m_progressLock);
  m_progress.erase(id);
  return info;
}

void DLC::OnFail(int id, int code)
{
  const std::unique_ptr<DownloadInfo> info = TakeDownload(id);
  if (!info)
    return;
  // A transfer that failed on server 1 goes on from server 2, using the copied record, so it
  // continues even if a new list dropped the file.
  if (Download(info->file, info->listener, info->serverIndex + 1) == Started)
    return;
  if (DLCFile* record = FindFile(info->file.name))
    record->downloading = 0;
  if (GetUtils())
    GetUtils()->UpdateNetworkState();
  // Called last, after the mark is cleared, so that the listener can call StartDownload for the
  // file again.
  if (auto listener = info->listener.lock())
    listener->OnDownloadFailed(&info->file, code);
}

void DLC::OnFinish(int id)
{
  const std::unique_ptr<DownloadInfo> info = TakeDownload(id);
  if (!info)
    return;
  const std::string name = info->file.name;
  // The result picks the path: done leads to the hash check, a short write fails at once without
  // asking another server, and any other result tries the next server.
  const int unpacked = Utils::ExtractZip(*this, ArchivePath(name), kFolder);
  if (unpacked == Utils::kExtractDone) {
    // Name, listener and index are captured by value because info ends with this call while the
    // check may answer later. A true match comes only with a record, so file is valid past the
    // first test.
    CheckAsync(name, [this, listener = info->listener, name, index = info->serverIndex](DLCFile* file, bool matches) {
      if (!matches) {
        RetryNextServer(name, listener, index);
        return;
      }
      file->downloading = 0;
      if (auto alive = listener.lock())
        alive->OnDownloadComplete(*file);
    });
  } else if (unpacked == Utils::kExtractShortWrite) {
    Fail(name, info->listener, kFailedUnpackWrite);
  } else {
    RetryNextServer(name, info->listener, info->serverIndex);
  }
}

// The file may have left the list; the listener then gets a null record with the code.
void DLC::Fail(const std::string& name, const std::weak_ptr<DLCListener>& listener, int32_t code)
{
  DLCFile* record = FindFile(name);
  if (record)
    record->downloading = 0;
  if (auto alive = listener.lock())
    alive->OnDownloadFailed(record, code);
}

void DLC::RetryNextServer(const std::string& name, const std::weak_ptr<DLCListener>& listener, int32_t serverIndex)
{
  // Content that failed its check would otherwise stay where content packs
  // are looked for.
  if (GetUtils()) {
    const std::string local = GetUtils()->GetLocalFolder();
    // Both removals come before Download, which writes to the same archive path. For a name
    // without ".zip" the two paths are equal and the second call finds nothing.
    std::remove((local + ArchivePath(name)).c_str());
    std::remove((local + CheckedPath(name)).c_str());
  }
  // Looked up again, so a retry uses the current list's data. Without a record, or when no further
  // server starts, the download ends with kFailedCheck.
  DLCFile* record = FindFile(name);
  if (record && Download(*record, listener, serverIndex + 1) == Started)
    return;
  Fail(name, listener, kFailedCheck);
}

// The callback runs before this returns when the file is unknown, has no hash or there are no
// utilities; otherwise it runs later from posted work. An empty hash counts as a match.
void DLC::CheckAsync(const std::string& name, CheckCallback callback)
{
  DLCFile* file = FindFile(name);
  if (!file) {
    LogThrough(*this, kWarning, "DLC::CheckAsync('<green>%s</>', '<red>File not found</>')", name.c_str());
    callback(nullptr, false);
    return;
  }
  if (file->hash.empty()) {
    callback(file, true);
    return;
  }
  if (!GetUtils()) {
    callback(file, false);
    return;
  }
  // A new list may replace the record before the hash arrives: it is looked
  // up again then.
  const std::weak_ptr<DLC> alive = m_self;
  GetUtils()->HashFileAsync(GetUtils()->GetLocalFolder() + CheckedPath(name),
                            [this, alive, name, callback](const std::string& digest) {
                              if (alive.expired())
                                return;
                              // The object can go between the hash callback and the posted work,
                              // so its lifetime is tested in both.
                              Post([this, alive, name, callback, digest](Object*) {
                                if (alive.expired())
                                  return;
                                DLCFile* checked = FindFile(name);
                                callback(checked, checked && checked->hash == digest);
                              });
                            });
}

void DLC::OnDownloadProgress(int id, int64_t done, int64_t total)
{
  const uint64_t received = uint64_t(std::max<int64_t>(done, 0));
  std::lock_guard hold(m_progressLock);
  ProgressReport& report = m_progress[id];
  // A new entry starts at 0 received, so a first report of 0 bytes is dropped, as is one where
  // only the total differs. Negative figures count as 0.
  if (report.received == received)
    return;
  report.received = received;
  report.total = uint64_t(std::max<int64_t>(total, 0));
  report.changed = true;
}

void DLC::DeliverProgress(float)
{
  std::lock_guard hold(m_progressLock);
  for (auto report = m_progress.begin(); report != m_progress.end();) {
    auto running = m_running.find(report->first);
    // Reports of transfers that are not ours would stay for ever.
    if (running == m_running.end()) {
      report = m_progress.erase(report);
      continue;
    }
    // Reports between two updates merge into one: after 10, 20 and 30 bytes the listener gets a
    // single call with 30.
    if (report->second.changed) {
      running->second->PostProgress(*this, report->second.received, report->second.total);
      report->second.changed = false;
    }
    ++report;
  }
}

std::vector<int> DLC::GetRunningIds() const
{
  std::vector<int> ids;
  for (const auto& [id, info] : m_running)
    ids.push_back(id);
  return ids;
}

} // namespace RVS::Context
