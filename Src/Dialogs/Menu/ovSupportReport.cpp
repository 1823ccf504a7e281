#include "Src/Dialogs/Menu/ovSupportReport.h"

#include "Src/Game/ovFormat.h"

namespace Ovenfly {

namespace {

// The save, mode and social parts, each starting with ", ".
std::string PlayerParts(const SSupportFacts& facts)
{
  std::string text, part;
  if (facts.hasSave) {
    FormatString(part, ", Xp %d (%d of %d), Coins %d, Gems %d", facts.xpLevel, facts.xp, facts.xpNeeded, facts.coins,
                 facts.gems);
    text += part;
  }
  FormatString(part, ", %s Mode", facts.activeMode ? "ACTIVE" : "PASSIVE");
  text += part;
  if (!facts.socialId.empty()) {
    FormatString(part, ", FacebookID=%s", facts.socialId.c_str());
    text += part;
  }
  return text;
}

} // namespace

std::string BuildSupportReport(const SSupportFacts& facts)
{
  return "Saucepan Rush " + facts.deviceId + ", VERSION " + facts.version + ", " + facts.osName + ", MODEL " +
         facts.model + PlayerParts(facts);
}

std::string BuildSupportLevelText(const SSupportFacts& facts)
{
  const std::string parts = PlayerParts(facts);
  return facts.hasSave ? parts.substr(2) : parts;
}

std::string EscapeSupportQueryText(const std::string& text)
{
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      out += '+';
    } else if (byte < 0x21 || byte > 0x7E || byte == '&' || byte == '=' || byte == '#' || byte == '%' ||
               byte == '+') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string BuildSupportAddress(const std::string& origin, const SSupportFacts& facts)
{
  std::string query;
  FormatString(query, "version_id=%s&device=%s&os=%s&game_id=%d&platform_id=%d&device_id=%s&level=%s",
               EscapeSupportQueryText(facts.version).c_str(), EscapeSupportQueryText(facts.model).c_str(),
               EscapeSupportQueryText(facts.osName).c_str(), kSupportGameId, kSupportPlatformId,
               EscapeSupportQueryText(facts.deviceId).c_str(),
               EscapeSupportQueryText(BuildSupportLevelText(facts)).c_str());
  return origin + "/support?" + query;
}

} // namespace Ovenfly
