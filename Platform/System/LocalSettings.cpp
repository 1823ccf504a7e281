#include "Platform/System/LocalSettings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"
#include "Platform/System/WholeFile.h"

namespace Platform::System {
namespace {

using Settings = std::map<std::string, std::string>;

std::mutex g_localSettingsMutex;

std::string SettingsPath() { return GetDataFolder() + "local-settings"; }

// One "key\tvalue" line per entry; tab, newline, carriage return and
// backslash are escaped so any text survives.
std::string Escape(const std::string& text)
{
  std::string out;
  for (char c : text) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& text)
{
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
    case 't': out += '\t'; break;
    case 'n': out += '\n'; break;
    case 'r': out += '\r'; break;
    default: out += text[i];
    }
  }
  return out;
}

// The file is written whole, so a line without its tab or its end means the
// file was damaged after: it is kept aside for a look and the settings start
// empty, rather than half of them being taken for the whole.
Settings Load()
{
  Settings settings;
  const std::string path = SettingsPath();
  std::ifstream in(path, std::ios::binary);
  std::string line;
  bool damaged = false;
  while (!damaged && std::getline(in, line)) {
    const size_t tab = line.find('\t');
    damaged = tab == std::string::npos || in.eof();
    if (!damaged)
      settings[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
  if (!damaged)
    return settings;
  in.close();
  const std::string aside = path + ".damaged";
  if (std::rename(path.c_str(), aside.c_str()) == 0)
    LogTagged("Local settings", "%s is damaged; kept as %s, settings start empty", path.c_str(), aside.c_str());
  else
    LogTagged("Local settings", "%s is damaged and cannot be kept aside; settings read as empty", path.c_str());
  return {};
}

bool Save(const Settings& settings)
{
  std::error_code ignored;
  std::filesystem::create_directories(GetDataFolder(), ignored);
  std::ostringstream text;
  for (const auto& [key, value] : settings)
    text << Escape(key) << '\t' << Escape(value) << '\n';
  return WriteWholeFile(SettingsPath(), text.str(), "Local settings");
}

} // namespace

std::string ReadLocalValue(const std::string& key)
{
  std::lock_guard lock(g_localSettingsMutex);
  const Settings settings = Load();
  auto it = settings.find(key);
  return it == settings.end() ? std::string() : it->second;
}

bool StoreLocalValue(const std::string& key, const std::string& value)
{
  std::lock_guard lock(g_localSettingsMutex);
  Settings settings = Load();
  settings[key] = value;
  return Save(settings);
}

bool RemoveLocalValue(const std::string& key)
{
  std::lock_guard lock(g_localSettingsMutex);
  Settings settings = Load();
  if (settings.erase(key) == 0)
    return true;
  return Save(settings);
}

} // namespace Platform::System
