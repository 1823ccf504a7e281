/*
 * Turns a language tag into a canonical locale name and an English language name. ResolveLocale
 * splits the tag, rejects malformed subtags, rebuilds the name with the case of its subtags
 * normalised, and then looks the language up, with Chinese decided by script or region before the
 * table is searched. The only shared data is the constant table, and nothing is kept between
 * calls.
 */
#include "Platform/System/Locale.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace Platform::System {
namespace {

// A null usualRegion leaves a bare tag as it is: "sr" stays "sr", while "en" becomes "en-US".
struct LanguageRow {
  const char* subtag;
  const char* englishName;
  const char* usualRegion; // region a bare tag resolves to, or null
};

// Chinese is handled apart: its English name depends on the script.
const LanguageRow kLanguages[] = {
    {"ar", "Arabic", "SA"},      {"bg", "Bulgarian", "BG"},   {"ca", "Catalan", "ES"},
    {"cs", "Czech", "CZ"},       {"da", "Danish", "DK"},      {"de", "German", "DE"},
    {"el", "Greek", "GR"},       {"en", "English", "US"},     {"es", "Spanish", "ES"},
    {"et", "Estonian", "EE"},    {"eu", "Basque", "ES"},      {"fa", "Persian", "IR"},
    {"fi", "Finnish", "FI"},     {"fr", "French", "FR"},      {"gl", "Galician", "ES"},
    {"he", "Hebrew", "IL"},      {"hi", "Hindi", "IN"},       {"hr", "Croatian", "HR"},
    {"hu", "Hungarian", "HU"},   {"id", "Indonesian", "ID"},  {"it", "Italian", "IT"},
    {"ja", "Japanese", "JP"},    {"ko", "Korean", "KR"},      {"lt", "Lithuanian", "LT"},
    {"lv", "Latvian", "LV"},     {"ms", "Malay", "MY"},       {"nb", "Norwegian Bokmal", "NO"},
    {"nl", "Dutch", "NL"},       {"nn", "Norwegian Nynorsk", "NO"}, {"pl", "Polish", "PL"},
    {"pt", "Portuguese", "BR"},  {"ro", "Romanian", "RO"},    {"ru", "Russian", "RU"},
    {"sk", "Slovak", "SK"},      {"sl", "Slovenian", "SI"},   {"sr", "Serbian", nullptr},
    {"sv", "Swedish", "SE"},     {"th", "Thai", "TH"},        {"tr", "Turkish", "TR"},
    {"uk", "Ukrainian", "UA"},   {"vi", "Vietnamese", "VN"},
};

// True for an empty text too, so callers check the length themselves. The cast matters because
// isalpha is undefined for negative char values other than EOF.
bool IsAlpha(const std::string& s)
{
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c)))
      return false;
  return true;
}

bool IsAlnum(const std::string& s)
{
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return false;
  return true;
}

std::string Lower(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Upper(std::string s)
{
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Gives at least one part and keeps empty ones: "" gives one empty part and "en--US" gives three,
// so ResolveLocale can rely on parts[0] and rejects both tags.
std::vector<std::string> SplitTag(const std::string& tag)
{
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t end = tag.find_first_of("-_", start);
    parts.push_back(tag.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos)
      return parts;
    start = end + 1;
  }
}

} // namespace

std::optional<LocaleInfo> ResolveLocale(const std::string& tag)
{
  std::vector<std::string> parts = SplitTag(tag);
  for (const std::string& part : parts)
    if (part.empty() || part.size() > 8 || !IsAlnum(part))
      return std::nullopt;
  std::string language = Lower(parts[0]);
  if (language.size() < 2 || language.size() > 3 || !IsAlpha(language))
    return std::nullopt;

  // Normalise: script in title case, region in upper case, the rest lower.
  std::string script;
  std::string region;
  std::string name = language;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string part = Lower(parts[i]);
    // A script counts only directly after the language, a region only in second or third place, as
    // two letters or as three characters starting with a digit ("419" in "es-419"). So
    // "zh_hant_tw" gives script "Hant", region "TW" and the name "zh-Hant-TW".
    if (i == 1 && part.size() == 4 && IsAlpha(part)) {
      part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
      script = part;
    } else if (region.empty() && i <= 2 && ((part.size() == 2 && IsAlpha(part)) || (part.size() == 3 && std::isdigit(static_cast<unsigned char>(part[0]))))) {
      part = Upper(part);
      region = part;
    }
    name += "-" + part;
  }

  if (language == "zh") {
    // A script outranks the region: "zh-TW" is traditional, but "zh-Hans-TW" is simplified.
    const bool traditional =
        script == "Hant" || (script.empty() && (region == "TW" || region == "HK" || region == "MO"));
    if (parts.size() == 1)
      name = "zh-CN";
    return LocaleInfo{name, traditional ? "Chinese (Traditional)" : "Chinese (Simplified)"};
  }

  for (const LanguageRow& row : kLanguages) {
    if (language != row.subtag)
      continue;
    // Only a bare tag gains a region: "pt" becomes "pt-BR", while "pt-PT" and "en-Latn" stay as
    // they are.
    if (parts.size() == 1 && row.usualRegion)
      name += std::string("-") + row.usualRegion;
    return LocaleInfo{name, row.englishName};
  }
  return std::nullopt;
}

} // namespace Platform::System
