#include "Platform/System/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_mutex;
std::string g_override;

const char kAppFolder[] = "saucepan-rush";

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
    std::lock_guard lock(g_mutex);
    if (!g_override.empty())
      return WithSlash(g_override);
  }
  // Relative values are to be ignored, as the base-directory convention says.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return WithSlash(xdg) + kAppFolder + "/";
  return WithSlash(HomeFolder()) + ".local/share/" + kAppFolder + "/";
}

void SetDataFolder(const std::string& folder)
{
  std::lock_guard lock(g_mutex);
  g_override = folder;
}

} // namespace Platform::System
