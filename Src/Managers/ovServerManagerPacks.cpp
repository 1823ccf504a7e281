// The server manager's content packs: found on disk, fetched through the
// backend's content downloads, mounted as package volumes.
#include "Src/Managers/ovServerManager.h"

#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "RVS/Context/DLC.h"
#include "Src/Game/ovUserEvents.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <algorithm>
#include <cstdio>

namespace Ovenfly {
namespace {

constexpr const char* kPackFileEndings[] = {".PK2", ".P00"};
constexpr char kArchiveEnding[] = ".zip";
// Where the backend's content downloads unpack, in the data folder.
constexpr char kDownloadFolder[] = "DLC/";

// The name is joined onto folder paths and later reaches std::remove, so it must be a bare file
// name: "a/b", "C:x" and ".." are refused, while "pack.1" passes. Null has to be turned away
// before the std::string is built from it.
bool ServerManagerPacksIsPlainFileName(const char* name)
{
  if (!name || !*name)
    return false;
  const std::string text = name;
  return text != "." && text != ".." && text.find_first_of("/\\:") == std::string::npos;
}

// Readable is the test, not merely present: a file that cannot be opened counts as missing.
bool CanRead(const std::string& path)
{
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return false;
  std::fclose(file);
  return true;
}

// Where the package volume looks for a relative package.
std::string PackagePath(const std::string& name)
{
  const std::string folder = Zarn::VirtualFileSystem::GetPackageFolder();
  // Exactly one slash ends up between the parts: folders "data" and "data/" both give "data/x".
  // The empty check comes first because back() needs a non-empty string.
  return folder.empty() ? name : folder + (folder.back() == '/' ? "" : "/") + name;
}

std::string DownloadedPath(const std::string& name)
{
  return Platform::System::GetDataFolder() + kDownloadFolder + name;
}

// Both halves must lie under the same base path. One in the package folder and the other in "DLC/"
// do not make a pack.
bool HasBothFiles(const std::string& base)
{
  return CanRead(base + ".P00") && CanRead(base + ".PK2");
}

// For "x" this gives "x.PK2.zip" and "x.P00.zip". The same strings serve as content list names,
// queue entries and group keys, and OnPackArchiveDone matches them exactly.
std::vector<std::string> PackArchives(const std::string& pack)
{
  std::vector<std::string> archives;
  for (const char* ending : kPackFileEndings)
    archives.push_back(pack + ending + kArchiveEnding);
  return archives;
}

} // namespace

class CServerManager::PackDownloads final : public RVS::Context::DLCListener {
public:
  explicit PackDownloads(CServerManager* owner) : m_pOwner(owner) {}
  void OnDownloadFailed(const RVS::Context::DLCFile* file, int32_t code) override
  {
    // Without a record the new list dropped the file: every queued archive
    // it no longer lists is given up.
    m_pOwner->OnPackArchiveDone(file ? file->name : std::string(), false, code);
  }
  void OnDownloadProgress(const RVS::Context::DLCFile&, uint64_t, uint64_t) override {}
  void OnDownloadComplete(const RVS::Context::DLCFile& file) override
  {
    m_pOwner->OnPackArchiveDone(file.name, true, 0);
  }

private:
  // Not owned: the manager must still be alive whenever a callback arrives.
  CServerManager* m_pOwner;
};

bool CServerManager::ContentPackExists(const char* name) const
{
  if (!ServerManagerPacksIsPlainFileName(name))
    return false;
  return HasBothFiles(PackagePath(name)) || HasBothFiles(DownloadedPath(name));
}

bool CServerManager::IsContentPackReady(const char* name) const
{
  if (!ContentPackExists(name))
    return false;
  // Files on disk are not enough while a group is recorded, since each of its archives must also
  // be completed. A pack without a group is judged by its files alone.
  for (const SPackGroup& group : m_packGroups)
    if (group.name == name) {
      for (const SPackFile& file : group.files)
        if (!file.completed)
          return false;
      return true;
    }
  return true;
}

bool CServerManager::CanDownloadContentPack(const char* name) const
{
  if (!ServerManagerPacksIsPlainFileName(name) || !m_pContentList)
    return false;
  // Only content checked against the signed list's hash is fetched.
  for (const std::string& archive : PackArchives(name)) {
    const RVS::Context::DLCFile* file = m_pContentList->FindFile(archive);
    if (!file || file->hash.empty())
      return false;
  }
  return true;
}

bool CServerManager::IsDownloadingContentPack(const char* name) const
{
  if (!name)
    return false;
  // The queue decides, not the group: a pack counts as downloading until its last archive has left
  // the queue, whether it succeeded or failed.
  return std::any_of(m_packQueue.begin(), m_packQueue.end(),
                     [&](const SQueuedFile& queued) { return queued.pack == name; });
}

bool CServerManager::DownloadContentPack(const char* name)
{
  // Asking again during a download reports success without queueing the archives twice.
  if (IsDownloadingContentPack(name))
    return true;
  // A ready pack may be mounted: its files are never written again.
  if (!CanDownloadContentPack(name) || IsContentPackReady(name))
    return false;
  const std::string pack = name;
  // A pack asked for is not ready: what "DLC/" keeps of it is stale or half.
  for (const char* ending : kPackFileEndings)
    std::remove(DownloadedPath(pack + ending).c_str());
  if (!m_pPackDownloads)
    m_pPackDownloads = std::make_shared<PackDownloads>(this);
  SPackGroup group{pack, {}};
  // Both archives are queued and the group is stored before the first StartDownload. A completion
  // arriving early then finds its entry, and the second archive still in the queue keeps the pack
  // from being finished too soon.
  for (const std::string& archive : PackArchives(pack)) {
    group.files.push_back(SPackFile{archive});
    m_packQueue.push_back(SQueuedFile{pack, archive});
  }
  // A group left from an earlier attempt goes first. Lookups by name take the first match, so its
  // failed flag would otherwise count against the new attempt.
  m_packGroups.erase(std::remove_if(m_packGroups.begin(), m_packGroups.end(),
                                    [&](const SPackGroup& old) { return old.name == pack; }),
                     m_packGroups.end());
  m_packGroups.push_back(std::move(group));
  for (const std::string& archive : PackArchives(pack)) {
    const RVS::Context::DLC::Result result = m_pContentList->StartDownload(archive, m_pPackDownloads);
    // A download already under way counts as started. Any other result gives up the whole pack; if
    // its first archive was already started, that one's later completion finds no queue entry in
    // OnPackArchiveDone.
    if (result != RVS::Context::DLC::Started && result != RVS::Context::DLC::AlreadyDownloading) {
      Platform::System::LogTagged("Packs", "content pack %s: %s could not be fetched (%d)", pack.c_str(),
                                  archive.c_str(), int(result));
      DropPackDownload(pack);
      return false;
    }
  }
  return true;
}

// The argument must not refer to a string inside m_packQueue or m_packGroups, because the erases
// would destroy it before the file names are built from it.
void CServerManager::DropPackDownload(const std::string& pack)
{
  m_packQueue.erase(std::remove_if(m_packQueue.begin(), m_packQueue.end(),
                                   [&](const SQueuedFile& queued) { return queued.pack == pack; }),
                    m_packQueue.end());
  m_packGroups.erase(std::remove_if(m_packGroups.begin(), m_packGroups.end(),
                                    [&](const SPackGroup& group) { return group.name == pack; }),
                     m_packGroups.end());
  // Half a pack must not be taken for the pack at the next start.
  for (const char* ending : kPackFileEndings)
    std::remove(DownloadedPath(pack + ending).c_str());
}

void CServerManager::OnPackArchiveDone(const std::string& archive, bool succeeded, int code)
{
  // Holds copies of the pack names, since the queue entries they come from are erased in the loop.
  // A pack appears twice when both its archives are dropped by one call.
  std::vector<std::string> ended;
  for (auto queued = m_packQueue.begin(); queued != m_packQueue.end();) {
    // An empty name: the new list no longer holds the archive.
    const bool matches = archive.empty() ? !(m_pContentList && m_pContentList->FindFile(queued->archive))
                                         : queued->archive == archive;
    if (!matches) {
      ++queued;
      continue;
    }
    for (SPackGroup& group : m_packGroups)
      if (group.name == queued->pack)
        for (SPackFile& file : group.files)
          if (file.key == queued->archive) {
            file.completed = succeeded;
            // A failure sticks: if the first archive fails and the second succeeds, the group is
            // still failed when the pack is finished.
            group.failed = group.failed || !succeeded;
          }
    if (!succeeded)
      Platform::System::LogTagged("Packs", "content pack %s: %s failed (code %d)", queued->pack.c_str(),
                                  queued->archive.c_str(), code);
    ended.push_back(queued->pack);
    // erase returns the next entry, so the iterator is advanced by hand only for entries that do
    // not match.
    queued = m_packQueue.erase(queued);
  }
  // The array size counts the terminating zero, so 5 - 1 = 4 characters are cut: "x.PK2.zip"
  // becomes "x.PK2", the unpacked file to remove.
  if (ended.empty()) {
    // The rest of a pack already given up.
    if (succeeded && archive.size() > sizeof kArchiveEnding - 1)
      std::remove(DownloadedPath(archive.substr(0, archive.size() - (sizeof kArchiveEnding - 1))).c_str());
    return;
  }
  // Sent once per callback, however many archives matched, and before any event about the whole
  // pack.
  Send(int(succeeded ? EUserEventType::DlcFileDownloadCompleted : EUserEventType::DlcFileDownloadFailed));
  // Packs are finished only after the loop, because FinishPackDownload can erase from m_packQueue
  // and would invalidate the loop's iterator.
  for (const std::string& pack : ended)
    if (!IsDownloadingContentPack(pack.c_str()))
      FinishPackDownload(pack);
}

void CServerManager::FinishPackDownload(const std::string& pack)
{
  const auto group = std::find_if(m_packGroups.begin(), m_packGroups.end(),
                                  [&](const SPackGroup& candidate) { return candidate.name == pack; });
  // When one call ended both archives of a failed pack, the first pass removed the group and the
  // second stops here, so the pack is not reported twice.
  if (group == m_packGroups.end())
    return;
  // Archives that held other names than the pack's files leave it missing.
  if (group->failed || !ContentPackExists(pack.c_str())) {
    Platform::System::LogTagged("Packs", "content pack %s is incomplete or damaged; not mounted", pack.c_str());
    DropPackDownload(pack);
    Send(int(EUserEventType::DlcFileDownloadFailed));
    return;
  }
  // The group stays, with its files marked completed, which is what IsContentPackReady goes on to
  // check. Mounting is left to MountContentPack.
  Platform::System::LogTagged("Packs", "content pack %s is ready", pack.c_str());
  Send(int(EUserEventType::DlcDownloadCompleted));
  TellContentPacksChanged();
}

void CServerManager::UnmountOfferPacks()
{
  // Volume names are never empty, so earlier packs stay mounted.
  for (const auto& volume : m_offerVolumes)
    if (volume->IsMounted() && *volume->GetName() == '\0') {
      volume->Unmount();
      return;
    }
}

void CServerManager::MountContentPack(const char* name)
{
  UnmountOfferPacks();
  // This also turns away null, so the std::string below is built from a real name.
  if (!ContentPackExists(name))
    return;
  // A pack shipped with the game keeps its relative name.
  const std::string base = HasBothFiles(PackagePath(name)) ? std::string(name) : DownloadedPath(name);
  auto volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumePkf_Win8>(base.c_str());
  volume->Mount();
  // The list owns the volume from here on; UnmountOfferPacks works through the same list.
  m_offerVolumes.push_back(std::move(volume));
}

void CServerManager::OnDlcListRebuilt()
{
  // State is reset before the events go out, so a handler that queries the manager sees no old
  // groups.
  m_packGroups.clear();
  m_bAllFilesComplete = false;
  Send(int(EUserEventType::DlcListUpdated));
  TellContentPacksChanged();
}

void CServerManager::OnDlcFileStates(const std::string& key, uint8_t state)
{
  // Starts true and is cleared by any file still open. The report is applied before that test, so
  // with one of two files completed, the second one's report turns the flag true in the same pass.
  // With no groups it stays true.
  m_bAllFilesComplete = true;
  for (SPackGroup& group : m_packGroups) {
    for (SPackFile& file : group.files) {
      if (file.key == key) {
        file.state = state;
        file.completed = true;
      }
      if (!file.completed)
        m_bAllFilesComplete = false;
    }
  }
}

} // namespace Ovenfly
