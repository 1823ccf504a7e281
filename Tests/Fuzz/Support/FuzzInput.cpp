#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace Fuzz {

namespace {

[[noreturn]] void ThrowFatal(const char*)
{
  throw FatalStop{};
}

namespace fs = std::filesystem;

// Every input is written out, millions of times a run: in memory when the
// machine has a memory file system, so runs neither wear nor fill a disk.
std::string ScratchRoot()
{
  std::error_code error;
  const fs::space_info space = fs::space("/dev/shm", error);
  if (!error && space.available >= (uintmax_t(256) << 20) && access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Folders of runs that were killed (a timeout, a crash) never got removed.
void RemoveStaleFolders(const std::string& root)
{
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("sr-fuzz-", 0) != 0)
      continue;
    const long pid = std::strtol(name.c_str() + 8, nullptr, 10);
    if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
      fs::remove_all(entry.path(), error);
  }
}

// Parallel fuzzing runs one process per job, each with its own folder.
struct SFolder {
  SFolder()
  {
    const std::string root = ScratchRoot();
    RemoveStaleFolders(root);
    path = root + "/sr-fuzz-" + std::to_string(getpid()) + "/";
    std::filesystem::create_directories(path);
    volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(path.c_str());
    volume->Mount();
    Zarn::SetFatalEndHandler(ThrowFatal);
  }
  ~SFolder()
  {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }

  std::string path;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> volume;
};

SFolder& Folder()
{
  static SFolder folder;
  return folder;
}

} // namespace

const std::string& FolderOnDisk()
{
  return Folder().path;
}

const char* PutFile(const char* name, const uint8_t* data, size_t size)
{
  const std::string path = Folder().path + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return name;
}

} // namespace Fuzz
