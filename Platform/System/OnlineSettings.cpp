/*
 * Reads the connection settings from a JSON file in the data folder and keeps them in memory.
 * GetOnlineSettings calls Read when nothing has been read yet or the data folder has changed. Read
 * parses the text and takes its strings and ports through TextMember and PortMember, which turn a
 * missing or wrongly typed member into an empty string or 0. IsLoopbackHost stands apart and
 * judges a host by its text alone, with no name lookup.
 */
#include "Platform/System/OnlineSettings.h"

#include "Platform/System/BoundedJson.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <nlohmann/json.hpp>

namespace Platform::System {
namespace {

constexpr const char* kFileName = "online.json";

std::string TextMember(const nlohmann::json& root, const char* name)
{
  const auto it = root.find(name);
  return it != root.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// 0 unless a number from 1 to 65535.
int PortMember(const nlohmann::json& root, const char* name)
{
  const auto it = root.find(name);
  if (it == root.end() || !it->is_number_unsigned())
    return 0;
  // Taken at 64 bits so that the range check sees the whole number: 65537 cut to 16 bits would
  // pass as port 1.
  const uint64_t port = it->get<uint64_t>();
  return port >= 1 && port <= 65535 ? int(port) : 0;
}

OnlineSettings Read(const std::string& folder)
{
  OnlineSettings settings;
  std::ifstream file(folder + kFileName, std::ios::binary);
  if (!file)
    return settings;
  std::ostringstream text;
  text << file.rdbuf();
  nlohmann::json root;
  // The size limit handed over is 1 << 20, which is 1048576 bytes. A valid document whose top
  // level is an array or a plain value is turned down as well, since the lookups below need an
  // object.
  if (!ParseBoundedJson(text.str(), root, {.maxBytes = size_t(1) << 20}) || !root.is_object()) {
    // The text may hold the key, so only the file is named.
    LogTagged("Online", "%s%s is not a JSON object; playing offline", folder.c_str(), kFileName);
    return settings;
  }
  settings.walletAddress = TextMember(root, "walletAddress");
  settings.signingKey = TextMember(root, "signingKey");
  if (const auto hosts = root.find("probeHosts"); hosts != root.end() && hosts->is_array())
    for (const nlohmann::json& host : *hosts)
      if (host.is_string() && !host.get_ref<const std::string&>().empty())
        settings.probeHosts.push_back(host.get<std::string>());
  settings.backendDevelopmentHost = TextMember(root, "backendDevelopmentHost");
  settings.backendProductionHost = TextMember(root, "backendProductionHost");
  settings.backendDevelopmentPort = PortMember(root, "backendDevelopmentPort");
  settings.backendProductionPort = PortMember(root, "backendProductionPort");
  settings.backendKey = TextMember(root, "backendKey");
  settings.socialPageAddress = TextMember(root, "socialPageAddress");
  settings.socialPagePattern = TextMember(root, "socialPagePattern");
  settings.supportPageOrigin = TextMember(root, "supportPageOrigin");
  settings.termsPageAddress = TextMember(root, "termsPageAddress");
  settings.companionPassword = TextMember(root, "companionPassword");
  settings.connectivityProbe = TextMember(root, "connectivityProbe");
  if (const auto mark = root.find("networkAvailable"); mark != root.end() && mark->is_boolean())
    settings.networkAvailable = mark->get<bool>();
  return settings;
}

} // namespace

bool IsLoopbackHost(const std::string& host)
{
  if (host == "localhost" || host == "::1" || host == "[::1]")
    return true;
  // 127.0.0.0/8, written as four decimal parts.
  unsigned parts[4];
  char rest = 0;
  return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &rest) == 4 &&
         parts[0] == 127 && parts[1] < 256 && parts[2] < 256 && parts[3] < 256;
}

OnlineSettings GetOnlineSettings()
{
  static std::mutex mutex;
  static std::string readFrom;
  static bool read = false;
  static OnlineSettings settings;
  std::lock_guard lock(mutex);
  const std::string folder = GetDataFolder();
  // A failed read counts as read too, so a file added or edited later goes unnoticed while the
  // folder stays the same.
  if (!read || folder != readFrom) {
    settings = Read(folder);
    readFrom = folder;
    read = true;
  }
  // The caller's copy is made before the lock is released, so another thread's reread cannot
  // change it halfway.
  return settings;
}

} // namespace Platform::System
