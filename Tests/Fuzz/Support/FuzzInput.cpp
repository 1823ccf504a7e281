#include "Tests/Fuzz/Support/FuzzInput.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace Fuzz {

namespace {

[[noreturn]] void ThrowFatal(const char*)
{
  throw FatalStop{};
}

// Parallel fuzzing runs one process per job, each with its own folder.
struct SFolder {
  SFolder()
  {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/sr-fuzz-" + std::to_string(getpid()) + "/";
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
