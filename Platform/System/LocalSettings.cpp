#include "Platform/System/LocalSettings.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"

namespace Platform::System {
namespace {

using Settings = std::map<std::string, std::string>;

std::mutex g_mutex;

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

// Lines without a tab are skipped: a damaged line loses only itself.
Settings Load()
{
  Settings settings;
  std::ifstream in(SettingsPath(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos)
      settings[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
  }
  return settings;
}

bool Save(const Settings& settings)
{
  std::error_code ignored;
  std::filesystem::create_directories(GetDataFolder(), ignored);
  std::ostringstream text;
  for (const auto& [key, value] : settings)
    text << Escape(key) << '\t' << Escape(value) << '\n';
  const std::string body = text.str();
  const std::string path = SettingsPath();
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    LogTagged("Local settings", "cannot create %s", temporary.c_str());
    return false;
  }
  const bool written = std::fwrite(body.data(), 1, body.size(), file) == body.size();
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    LogTagged("Local settings", "cannot write %s", path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

} // namespace

std::string ReadLocalValue(const std::string& key)
{
  std::lock_guard lock(g_mutex);
  const Settings settings = Load();
  auto it = settings.find(key);
  return it == settings.end() ? std::string() : it->second;
}

bool StoreLocalValue(const std::string& key, const std::string& value)
{
  std::lock_guard lock(g_mutex);
  Settings settings = Load();
  settings[key] = value;
  return Save(settings);
}

bool RemoveLocalValue(const std::string& key)
{
  std::lock_guard lock(g_mutex);
  Settings settings = Load();
  if (settings.erase(key) == 0)
    return true;
  return Save(settings);
}

} // namespace Platform::System
