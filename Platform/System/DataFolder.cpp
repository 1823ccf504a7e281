/*
 * Works out the data folder anew on each call: the override first, then an absolute XDG_DATA_HOME,
 * then the home folder. WithSlash closes each base before more is appended, so "/data" in
 * XDG_DATA_HOME gives "/data/saucepan-rush/".
 */
#include "Platform/System/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_dataFolderMutex;
std::string g_dataFolderOverride;

const char kAppFolder[] = "saucepan-rush";

// An unset or empty HOME falls back to the user database, then to the current directory.
std::string HomeFolder()
{
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
    return entry->pw_dir;
  return ".";
}

std::string WithSlash(std::string folder)
{
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

} // namespace

std::string GetDataFolder()
{
  {
    std::lock_guard lock(g_dataFolderMutex);
    // An override is used as it stands, without kAppFolder added.
    if (!g_dataFolderOverride.empty())
      return WithSlash(g_dataFolderOverride);
  }
  // Relative values are to be ignored, as the base-directory convention says.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return WithSlash(xdg) + kAppFolder + "/";
  return WithSlash(HomeFolder()) + ".local/share/" + kAppFolder + "/";
}

void SetDataFolder(const std::string& folder)
{
  std::lock_guard lock(g_dataFolderMutex);
  g_dataFolderOverride = folder;
}

} // namespace Platform::System
