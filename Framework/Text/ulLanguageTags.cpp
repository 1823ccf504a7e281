/*
 * Maps numeric language ids to locale tags and back. One direction indexes a table; the other
 * tries exact tags, then prefixes, then Chinese, so its results depend on that order.
 */
#include "Framework/Text/ulLanguageTags.h"

#include <cstring>

namespace Ulmara {
namespace {

// The position is the language id, so a new tag may only go at the end.
const char* const kTags[] = {
    "en", "en", "de", "fr", "fr-CA", "es", "es-419", "it", "nl", "ru", "ja", "pl",
    "cs", "sv", "tr", "pt", "pt-BR", "ms", "zh-Hans", "zh-Hant", "id", "ko", "lt",
};

bool StartsWith(const char* text, const char* prefix)
{
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

const char* GetLanguageTag(int languageId)
{
  if (languageId < 0 || languageId >= int(sizeof kTags / sizeof kTags[0]))
    return nullptr;
  return kTags[languageId];
}

int GetLanguageFromTag(const char* tag)
{
  if (!tag)
    return 1;
  struct SExact {
    const char* tag;
    int id;
  };
  static const SExact kExact[] = {
      {"fr-CA", 4}, {"fr-US", 4}, {"es-MX", 6}, {"es-US", 6}, {"es-419", 6}, {"en-GB", 1}, {"pt-PT", 15},
  };
  for (const SExact& e : kExact)
    if (std::strcmp(tag, e.tag) == 0)
      return e.id;

  // Reached by tags without an exact entry: "fr-CH" gives 3, while plain "pt" gives 16, because 15
  // needs "pt-PT".
  static const SExact kPrefix[] = {
      {"fr", 3}, {"es", 5}, {"de", 2}, {"it", 7}, {"nl", 8}, {"ru", 9}, {"ja", 10}, {"pl", 11}, {"cs", 12},
      {"sv", 13}, {"tr", 14}, {"en", 1}, {"pt", 16}, {"ms", 17}, {"id", 20}, {"ko", 21}, {"lt", 22},
  };
  for (const SExact& e : kPrefix)
    if (StartsWith(tag, e.tag))
      return e.id;
  // Chinese without "zh-Hans" in front, even plain "zh", gives 19.
  if (StartsWith(tag, "zh"))
    return StartsWith(tag, "zh-Hans") ? 18 : 19;
  return 1;
}

} // namespace Ulmara
