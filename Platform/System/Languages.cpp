/*
 * Builds the list of preferred language tags from three environment variables, or returns the
 * override as it stands. Each value is cut into locale names, which are turned into tags and
 * appended unless already present, so earlier variables keep the higher rank. The mutex guards
 * only the override.
 */
#include "Platform/System/Languages.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace Platform::System {
namespace {

std::mutex g_overrideMutex;
std::optional<std::vector<std::string>> g_languagesOverride;

// "en_GB.UTF-8@euro" -> "en-GB"; empty for "C", "POSIX" and empty names.
std::string LocaleNameToTag(std::string name)
{
  // Cut first, so "C.UTF-8" becomes "C" and is skipped as well.
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX")
    return {};
  std::replace(name.begin(), name.end(), '_', '-');
  return name;
}

void AddNames(std::vector<std::string>& tags, const char* value, bool list)
{
  if (!value)
    return;
  std::string text(value);
  size_t start = 0;
  // With "pt_BR:fr", 8 characters long, start goes 0, 6, 9 and the tags are "pt-BR" and "fr".
  // Empty items between colons yield empty tags and are dropped.
  while (start <= text.size()) {
    size_t end = list ? text.find(':', start) : std::string::npos;
    if (end == std::string::npos)
      end = text.size();
    std::string tag = LocaleNameToTag(text.substr(start, end - start));
    if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
      tags.push_back(std::move(tag));
    start = end + 1;
  }
}

} // namespace

std::vector<std::string> ParsePreferredLanguages(const char* language, const char* lcAll, const char* lang)
{
  std::vector<std::string> tags;
  AddNames(tags, language, true);
  AddNames(tags, lcAll, false);
  AddNames(tags, lang, false);
  return tags;
}

std::vector<std::string> GetPreferredLanguages()
{
  {
    std::lock_guard lock(g_overrideMutex);
    // An override holding an empty list still wins over the environment.
    if (g_languagesOverride)
      return *g_languagesOverride;
  }
  return ParsePreferredLanguages(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LANG"));
}

void SetPreferredLanguages(std::optional<std::vector<std::string>> languages)
{
  std::lock_guard lock(g_overrideMutex);
  g_languagesOverride = std::move(languages);
}

} // namespace Platform::System
